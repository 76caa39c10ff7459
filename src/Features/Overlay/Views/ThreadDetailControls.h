#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QWidget>
#include <optional>
#include <utility>

class QHBoxLayout;

namespace vorla {

class AppPreferences;
class OverlayFocus;
class OverlaySession;

// The row under a thread's title: the reminder and snooze chips, the Places count and the age text. Each
// chip opens its tool; the reminder and snooze chips can also remove what they show.
class ThreadDetailControls final : public QWidget {
    Q_OBJECT

public:
    ThreadDetailControls(OverlaySession& session, AppPreferences& preferences, OverlayFocus& focus,
                         QWidget* parent = nullptr);

    void present(const WorkThread& thread, Date now);

protected:
    void changeEvent(QEvent* event) override;

private:
    void clear();
    void addReminder(const ThreadReminder& reminder, Date now);
    void addSnooze(const QString& label);
    void addPlaces(const WorkThread& thread);
    void addAge(const WorkThread& thread, Date now);

    OverlaySession& m_session;
    AppPreferences& m_preferences;
    OverlayFocus& m_focus;
    QHBoxLayout* m_layout;
    // What is shown, to colour it again for a new palette.
    std::optional<std::pair<WorkThread, Date>> m_shown;
};

} // namespace vorla
