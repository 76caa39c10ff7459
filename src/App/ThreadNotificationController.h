#pragma once

#include "Features/Notifications/ThreadNotificationEvent.h"
#include "Features/Notifications/ThreadNotificationLedger.h"
#include "Features/Notifications/ThreadNotificationPlan.h"
#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadModels.h"
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"
#include "Platform/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <optional>

namespace vorla {

class AppPreferences;
class SystemWakeMonitor;
class ThreadNotificationLedgerStore;
class ThreadStore;

// What a pass reads of time: the clock and the calendar, read afresh on every pass, and how often the
// controller re-plans by itself. Tests pin the first two and shorten the minute.
struct ThreadNotificationClock {
    std::function<Date()> now = &Date::now;
    std::function<Calendar()> calendar = &Calendar::current;
    std::chrono::milliseconds interval = std::chrono::seconds(60);
};

// Keeps the notification centre's pending notifications in step with the threads and the notification
// preferences. Every trigger (a change of the threads or of the four preferences the plan reads, the
// application becoming active, a wake, a minute passing, the Settings window) only asks for a pass; one
// loop runs at most one pass at a time and folds the asks made meanwhile into one further pass. What was
// told and posted is remembered in a ledger kept across launches by its own store, which writes it without
// holding up the pass.
//
// Isolated runs have no centre and no ledger store: nothing is scheduled, no ledger is kept, and the
// switches still change the preferences.
class ThreadNotificationController final : public QObject {
    Q_OBJECT

public:
    // Shows the overlay and opens the thread; without an id only shows the overlay.
    using OpenThread = std::function<void(const std::optional<QUuid>& threadID)>;

    enum class Switch { reminders, staleThreads };

    // The store and the preferences must outlive the controller, as must the centre, the ledger store and
    // the wake monitor when given. The ledger starts as the ledger store loaded it.
    ThreadNotificationController(ThreadStore& store, AppPreferences& preferences, NotificationCenter* center,
                                 ThreadNotificationLedgerStore* ledgerStore, SystemWakeMonitor* wake,
                                 OpenThread openThread, ThreadNotificationClock clock = {},
                                 QObject* parent = nullptr);
    ~ThreadNotificationController() override;

    // True when the desktop does not let the application notify; known after the first pass.
    bool denied() const { return m_denied; }
    // The platform's description of the last failed authorisation request or scheduling, or of requests
    // the centre could not keep for the next start; cleared by a pass that schedules everything it planned.
    const std::optional<QString>& lastError() const { return m_lastError; }

    // Whether openNotificationSettings() can show anything.
    bool canOpenNotificationSettings() const;

    // Begins watching and scheduling. Once, when launching has finished.
    void start();
    // Ends the clock and the observers, for good. At termination.
    void stop();
    // Asks for a pass; never waits.
    void refresh();
    // Turns a notification switch on or off, asking for authorisation when turning it on.
    void setEnabled(bool enabled, Switch which);
    // Opens the desktop's notification settings, where there are any.
    void openNotificationSettings();

    // Set by the application delegate where the desktop has notification settings to open.
    std::function<void()> openDesktopNotificationSettings;

Q_SIGNALS:
    void deniedChanged();
    void lastErrorChanged();

private:
    void setDenied(bool denied);
    void setLastError(const std::optional<QString>& error);
    void observeChanges();
    void runRefreshLoop();
    // One pass; `done` is called when it ends, however it ends.
    void reconcile(std::function<void()> done);
    void reconcile(bool authorised, const std::function<void()>& done);
    // Adds the planned requests from `index` on, one per turn of the event loop, and then calls `done`.
    void addRequests(const QList<ThreadNotificationRequest>& requests,
                     const QList<PendingNotification>& pending, qsizetype index,
                     const std::function<void()>& done);
    // The events of the threads for these switches, calendar and aging: derived afresh only when one of
    // them changed since the last pass, which a minute passing alone never does.
    const QList<ThreadNotificationEvent>& events(bool reminders, bool staleThreads);
    void saveLedger();
    void receiveResponse(const QString& actionIdentifier, const QVariantMap& userInfo);

    bool m_denied = false;
    std::optional<QString> m_lastError;
    ThreadStore& m_store;
    AppPreferences& m_preferences;
    const QPointer<NotificationCenter> m_center;
    ThreadNotificationLedgerStore* const m_ledgerStore;
    SystemWakeMonitor* const m_wake;
    const OpenThread m_openThread;
    const ThreadNotificationClock m_time;
    ThreadNotificationLedger m_ledger;
    ThreadNotificationPlanner m_planner;
    struct EventSources {
        ThreadList threads;
        bool reminders = false;
        bool staleThreads = false;
        Calendar calendar;
        ThreadAging aging;

        friend bool operator==(const EventSources&, const EventSources&) = default;
    };
    std::optional<EventSources> m_eventSources;
    QList<ThreadNotificationEvent> m_events;
    bool m_refreshing = false;
    bool m_needsRefresh = false;
    bool m_started = false;
    bool m_forgotGoneThreads = false;
    QTimer m_clock;
    QList<QMetaObject::Connection> m_observers;
};

} // namespace vorla
