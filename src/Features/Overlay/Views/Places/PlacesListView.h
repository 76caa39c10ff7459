#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>

class QLabel;
class QListView;

namespace vorla {

class CoalescedRefresh;
class CommandHint;
class OverlayFocus;
class OverlayScene;
class PlacesEditor;
class PlacesListModel;
class ThreadComposer;

// The Places tool: the Places of the thread being composed, as the next saved update will leave them, with
// the draft's changes marked, a key cap on each Place that opens it, and hints to add, edit and find more
// commands. The keys are the overlay's key router's; the list shows the focused row, keeps it in sight and
// puts the focus on the first Place when the focused one leaves the draft.
class PlacesListView final : public QWidget {
    Q_OBJECT

public:
    PlacesListView(const OverlayScene& scene, const PlacesEditor& places, const ThreadComposer& composer,
                   const OverlayCommands& commands, OverlayFocus& focus, std::function<void()> showActions,
                   QWidget* parent = nullptr);
    ~PlacesListView() override;

    PlacesListModel& model() const { return *m_model; }
    QListView& list() const { return *m_list; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void followDraft();
    // The focused row selected, as a screen reader reads it, and in sight.
    void showFocusedRow();
    void takeKeyboard();
    void clickRow(int row);
    void showRowMenu(const QPoint& position);

    const OverlayScene& m_scene;
    const PlacesEditor& m_places;
    const ThreadComposer& m_composer;
    OverlayCommands m_commands;
    OverlayFocus& m_focus;
    const QPointer<OverlayFocus> m_focusAlive;
    PlacesListModel* m_model;
    CoalescedRefresh* m_refresh;
    QLabel* m_error;
    QListView* m_list;
    QWidget* m_prompt;
    CommandHint* m_add;
    CommandHint* m_edit;
    QList<QUuid> m_draftIDs;
    // The focus came while the panel was still on its way in.
    bool m_focusOnShow = false;
};

} // namespace vorla
