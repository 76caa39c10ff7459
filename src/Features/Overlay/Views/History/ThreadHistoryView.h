#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Views/History/HistoryStatusEditor.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace vorla {

class CoalescedRefresh;
class CommandHint;
class HistoryListView;
class HistoryEditor;
class OverlayFocus;
class OverlayScene;

// The History tool's whole panel: a header with the open thread's title, then either the list of its
// events or the editor of one status, the session's error and the hints to edit (or save) and to open the
// actions. The session's tool decides which body shows. The list is as tall as its rows up to the panel's
// maximum height less the room the header and the footer take, never below 100 points.
class ThreadHistoryView final : public QWidget {
    Q_OBJECT

public:
    ThreadHistoryView(const OverlayScene& scene, const HistoryEditor& history,
                      const OverlayCommands& commands, OverlayFocus& focus, std::function<void()> showActions,
                      QWidget* parent = nullptr);

    HistoryListView* list() const { return m_list; }
    // The status editor while one is open.
    HistoryStatusEditor* editor() const { return m_editor; }

    // The list's height follows the maximum height the panel is given, which comes without an event.
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    void followDraft();
    void refresh();
    void showBody();
    void save();
    void fitList() const;
    void elideSubtitle();

    const OverlayScene& m_scene;
    const HistoryEditor& m_history;
    OverlayCommands m_commands;
    OverlayFocus& m_focus;
    const std::function<void()> m_showActions;
    QVBoxLayout* m_layout;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QString m_subtitleText;
    HistoryListView* m_list;
    QPointer<HistoryStatusEditor> m_editor;
    QWidget* m_editorBox;
    QLabel* m_error;
    CommandHint* m_primaryHint = nullptr;
    CommandHint* m_actionsHint = nullptr;
    CoalescedRefresh* m_refresh;
};

} // namespace vorla
