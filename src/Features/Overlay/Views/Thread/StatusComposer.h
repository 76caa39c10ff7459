#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Foundation/Date.h"

#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace vorla {

class CommandHint;
class HeightMotion;
class OverlayFocus;
class OverlayScene;
class PlacesEditor;
class ResponsibilitySelector;
class StatusComposerOption;
class StatusTextEditor;
class ThreadComposer;

// The card in which a status is written: the responsibility after saving, the "Save" hint, the editor,
// the updates of the current turn while the turn is being changed, and a reminder of pending Places
// changes. Everything it shows lives in the session; the keys are the overlay's. The updates of the current
// turn open and close on a spring as the turn starts and stops differing (at once under Reduce Motion).
class StatusComposer final : public QWidget {
    Q_OBJECT

public:
    StatusComposer(const OverlayScene& scene, const ThreadComposer& composer, const PlacesEditor& places,
                   const OverlayCommands& commands, OverlayFocus& focus, QWidget* parent = nullptr);

    // Where a link in an update's text goes when clicked.
    std::function<void(const QUrl&)> openLink;

    void setNow(Date now);
    StatusTextEditor* editor() const { return m_editor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeTopBar();
    void choose(int turnIndex);
    void refresh();
    void refreshAccumulatedUpdates();

    const OverlayScene& m_scene;
    const ThreadComposer& m_composer;
    const PlacesEditor& m_places;
    OverlayCommands m_commands;
    OverlayFocus& m_focus;
    Date m_now = Date::now();
    QList<StatusComposerOption*> m_options;
    ResponsibilitySelector* m_selector;
    QLabel* m_tabHint;
    CommandHint* m_saveHint;
    StatusTextEditor* m_editor;
    // The list of the turn's updates, in the box that opens and closes over it.
    QWidget* m_accumulated;
    QVBoxLayout* m_accumulatedLayout;
    HeightMotion* m_accumulatedMotion;
    CommandHint* m_placesRow;
};

} // namespace vorla
