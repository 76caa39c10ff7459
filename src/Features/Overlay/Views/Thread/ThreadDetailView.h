#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Foundation/Date.h"

#include <QScrollArea>

class QLabel;
class QPushButton;

namespace vorla {

class AppPreferences;
class CoalescedRefresh;
class HistoryEditor;
class HeightMotion;
class MarkdownText;
class OverlayFocus;
class OverlayScene;
class PlacesEditor;
class OverlayTextField;
class SavedResponsibilityBadge;
class StatusComposer;
class ThreadComposer;
class ThreadDetailControls;
class ThreadNavigation;
class ThreadTimelineView;

// The pane of the new-thread screen and of a thread's screen: the title and the thread's header, the
// composer (or, for a resolved thread, the banner that offers reopening) and the thread's timeline. It
// keeps no state of its own and handles no keys: its buttons run the same commands as the keys do. When
// the current turn's updates are expanded or folded away, the timeline grows or shrinks on a spring (at
// once under Reduce Motion).
class ThreadDetailView final : public QScrollArea {
    Q_OBJECT

public:
    // The features the pane shows.
    struct Features {
        const ThreadComposer& composer;
        const PlacesEditor& places;
        const HistoryEditor& history;
        const ThreadNavigation& navigation;
    };

    ThreadDetailView(const OverlayScene& scene, Features features, const OverlayCommands& commands,
                     OverlayFocus& focus, AppPreferences& preferences, QWidget* parent = nullptr);
    ~ThreadDetailView() override;

    void setNow(Date now);
    // Leaves the overlay at once, giving up the title and status fields so that a new pane can take them,
    // and is deleted once the event under way is done: one of its controls may be handling it.
    void retire();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeBanner();
    void refresh();
    void refreshBadge(bool shows);
    void noteFocus(QWidget* now);
    void followExpandedUpdates();
    void releaseFields();

    const OverlayScene& m_scene;
    const Features m_features;
    OverlayCommands m_commands;
    AppPreferences& m_preferences;
    OverlayFocus& m_focus;
    Date m_now = Date::now();
    bool m_wasExpanded = false;
    bool m_holdsFields = true;
    CoalescedRefresh* m_refresh;
    QPushButton* m_back = nullptr;
    OverlayTextField* m_title = nullptr;
    MarkdownText* m_titleLabel = nullptr;
    QPushButton* m_useAsStatus = nullptr;
    ThreadDetailControls* m_controls = nullptr;
    SavedResponsibilityBadge* m_badge = nullptr;
    StatusComposer* m_composer = nullptr;
    QWidget* m_banner = nullptr;
    QPushButton* m_reopen = nullptr;
    QLabel* m_goneNotice = nullptr;
    ThreadTimelineView* m_timeline = nullptr;
    HeightMotion* m_timelineMotion = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace vorla
