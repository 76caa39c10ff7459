#include "App/ThreadNotificationController.h"

#include "Features/Notifications/ThreadNotificationLedgerStore.h"
#include "Features/Notifications/ThreadNotificationPlan.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadStore.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SystemWakeMonitor.h"

#include <QGuiApplication>
#include <algorithm>

namespace vorla {

using namespace Qt::StringLiterals;

namespace {

// The most requests kept pending at once; later ones wait for earlier ones to be delivered.
constexpr qsizetype requestLimit = 48;

NotificationContent content(const ThreadNotificationRequest& request) {
    QVariantMap userInfo;
    // Only a notification about one thread can open a thread when clicked.
    if (request.threadIDs.size() == 1) {
        userInfo.insert(u"threadID"_s,
                        request.threadIDs.constFirst().toString(QUuid::WithoutBraces).toUpper());
    }
    return {.title = request.title, .body = request.body, .playsSound = true, .userInfo = userInfo};
}

} // namespace

ThreadNotificationController::ThreadNotificationController(ThreadStore& store, AppPreferences& preferences,
                                                           NotificationCenter* center,
                                                           ThreadNotificationLedgerStore* ledgerStore,
                                                           SystemWakeMonitor* wake, OpenThread openThread,
                                                           ThreadNotificationClock clock, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_preferences(preferences)
    , m_center(center)
    , m_ledgerStore(ledgerStore)
    , m_wake(wake)
    , m_openThread(std::move(openThread))
    , m_time(std::move(clock))
    , m_ledger(ledgerStore != nullptr ? ledgerStore->loaded() : ThreadNotificationLedger{}) {
    m_clock.setInterval(m_time.interval);
    connect(&m_clock, &QTimer::timeout, this, &ThreadNotificationController::refresh);
    if (m_center) {
        connect(m_center, &NotificationCenter::responseReceived, this,
                &ThreadNotificationController::receiveResponse);
        connect(m_center, &NotificationCenter::keepingFailed, this,
                [this](const QString& description) { setLastError(description); });
    }
}

ThreadNotificationController::~ThreadNotificationController() = default;

bool ThreadNotificationController::canOpenNotificationSettings() const {
    return m_center && openDesktopNotificationSettings;
}

void ThreadNotificationController::start() {
    if (!m_center || m_started) {
        return;
    }
    m_started = true;
    observeChanges();
    refresh();
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_observers << connect(application, &QGuiApplication::applicationStateChanged, this,
                               [this](Qt::ApplicationState state) {
                                   if (state == Qt::ApplicationActive) {
                                       refresh();
                                   }
                               });
    }
    if (m_wake != nullptr) {
        m_observers << connect(m_wake, &SystemWakeMonitor::didWake, this,
                               &ThreadNotificationController::refresh);
    }
    m_clock.start();
}

void ThreadNotificationController::stop() {
    if (!m_center) {
        return;
    }
    m_clock.stop();
    for (const QMetaObject::Connection& observer : std::as_const(m_observers)) {
        disconnect(observer);
    }
    m_observers.clear();
}

void ThreadNotificationController::observeChanges() {
    // Only what the plan reads re-plans; other preferences and store properties do not.
    connect(&m_store, &ThreadStore::threadsChanged, this, &ThreadNotificationController::refresh);
    connect(&m_preferences, &AppPreferences::reminderNotificationsChanged, this,
            &ThreadNotificationController::refresh);
    connect(&m_preferences, &AppPreferences::staleNotificationsChanged, this,
            &ThreadNotificationController::refresh);
    connect(&m_preferences, &AppPreferences::agingChanged, this, &ThreadNotificationController::refresh);
}

void ThreadNotificationController::refresh() {
    if (!m_center) {
        return;
    }
    m_needsRefresh = true;
    if (m_refreshing) {
        return;
    }
    m_refreshing = true;
    // The loop begins on a later turn, so a burst of changes made now costs one pass.
    QMetaObject::invokeMethod(this, &ThreadNotificationController::runRefreshLoop, Qt::QueuedConnection);
}

void ThreadNotificationController::runRefreshLoop() {
    if (!m_needsRefresh || !m_center) {
        m_refreshing = false;
        return;
    }
    m_needsRefresh = false;
    reconcile([this] { runRefreshLoop(); });
}

void ThreadNotificationController::setEnabled(bool enabled, Switch which) {
    if (which == Switch::reminders) {
        m_preferences.setReminderNotifications(enabled);
    } else {
        m_preferences.setStaleNotifications(enabled);
    }
    if (!m_center) {
        return;
    }
    if (!enabled) {
        refresh();
        return;
    }
    // Whether permission was granted shows in `denied` after the pass that follows.
    m_center->requestAuthorization([self = QPointer(this)](const std::expected<bool, QString>& granted) {
        if (!self) {
            return;
        }
        self->setLastError(granted ? std::nullopt : std::optional(granted.error()));
        self->refresh();
    });
}

void ThreadNotificationController::openNotificationSettings() {
    if (canOpenNotificationSettings()) {
        openDesktopNotificationSettings();
    }
}

void ThreadNotificationController::reconcile(std::function<void()> done) {
    m_center->authorizationStatus(
        [self = QPointer(this), done = std::move(done)](NotificationAuthorization status) {
            if (!self || !self->m_center) {
                return;
            }
            self->setDenied(status == NotificationAuthorization::denied);
            // While the threads could not be loaded, or only the first of them are, pending notifications are
            // left exactly as they are; the rest arriving publishes the threads, which plans them again.
            if (self->m_store.loadError() || self->m_store.isLoadingRest()) {
                done();
                return;
            }
            self->reconcile(status == NotificationAuthorization::authorized, done);
        });
}

void ThreadNotificationController::reconcile(bool authorised, const std::function<void()>& done) {
    const QList<PendingNotification> pending = m_center->pendingRequests();
    const QList<ThreadNotificationEvent>& events =
        this->events(authorised && m_preferences.reminderNotifications(),
                     authorised && m_preferences.staleNotifications());
    QSet<QString> pendingIDs;
    for (const PendingNotification& request : pending) {
        pendingIDs.insert(request.identifier);
    }
    const ThreadNotificationPlan& plan =
        m_planner.plan(events, m_ledger, pendingIDs, m_time.now(), requestLimit);

    m_center->removePendingRequests(plan.cancellations);
    if (m_ledgerStore != nullptr && !m_forgotGoneThreads) {
        // Once a run, with every thread loaded: what the database still tells of deleted threads goes.
        m_forgotGoneThreads = true;
        QList<QUuid> threadIDs;
        threadIDs.reserve(m_store.threads().size());
        for (const WorkThread& thread : m_store.threads()) {
            threadIDs.append(thread.id);
        }
        m_ledgerStore->forgetThreadsOtherThan(threadIDs);
    }
    // The ledger grows with every event told, so a pass that leaves it as it was does not write it again.
    if (plan.ledger != m_ledger) {
        m_ledger = plan.ledger;
        saveLedger();
    }

    addRequests(plan.requests, pending, 0, done);
}

void ThreadNotificationController::addRequests(const QList<ThreadNotificationRequest>& requests,
                                               const QList<PendingNotification>& pending, qsizetype index,
                                               const std::function<void()>& done) {
    // The centre may have gone between two turns.
    if (!m_center) {
        done();
        return;
    }
    for (; index < requests.size(); ++index) {
        const ThreadNotificationRequest& request = requests.at(index);
        const NotificationContent wanted = content(request);
        const auto posted = std::ranges::find(pending, request.id, &PendingNotification::identifier);
        const auto entry = m_ledger.scheduled.constFind(request.id);
        if (posted != pending.end() && posted->content.title == wanted.title &&
            posted->content.body == wanted.body && entry != m_ledger.scheduled.cend() &&
            entry->delivery == request.delivery) {
            continue;
        }
        // Measured from now rather than from the planning moment; a moment already passed fires at once.
        const double interval = std::max(1.0, request.delivery.secondsSince(m_time.now()));
        if (const auto added = m_center->add(request.id, wanted, interval); !added) {
            setLastError(added.error());
            done();
            return;
        }
        m_ledger.scheduled.insert(
            request.id,
            {.eventIDs = request.eventIDs, .delivery = request.delivery, .isCatchUp = request.isCatchUp});
        saveLedger();
        // The centre keeps each request it adds: the next request waits for the next turn of the event
        // loop, so that a quit or a key press is never held up by the rest of the pass. Whatever was added
        // is in the ledger already, and the next pass adds what a quit left out.
        QMetaObject::invokeMethod(
            this, [this, requests, pending, index, done] { addRequests(requests, pending, index + 1, done); },
            Qt::QueuedConnection);
        return;
    }
    setLastError(std::nullopt);
    done();
}

const QList<ThreadNotificationEvent>& ThreadNotificationController::events(bool reminders,
                                                                           bool staleThreads) {
    EventSources sources{m_store.threads(), reminders, staleThreads, m_time.calendar(),
                         m_preferences.aging()};
    // Lists that share their storage compare in a step per chunk, so an unchanged store costs next to
    // nothing here.
    if (sources != m_eventSources) {
        m_events = ThreadNotificationEvent::events(sources.threads.toList(), reminders, staleThreads,
                                                   sources.calendar, sources.aging);
        m_eventSources = std::move(sources);
    }
    return m_events;
}

void ThreadNotificationController::saveLedger() {
    if (m_ledgerStore != nullptr) {
        m_ledgerStore->save(m_ledger);
    }
}

void ThreadNotificationController::receiveResponse(const QString& actionIdentifier,
                                                   const QVariantMap& userInfo) {
    if (actionIdentifier != NotificationCenter::defaultActionIdentifier) {
        return;
    }
    const QVariant value = userInfo.value(u"threadID"_s);
    std::optional<QUuid> threadID;
    if (value.typeId() == QMetaType::QString) {
        if (const QUuid parsed = QUuid::fromString(value.toString()); !parsed.isNull()) {
            threadID = parsed;
        }
    }
    if (m_openThread) {
        m_openThread(threadID);
    }
}

void ThreadNotificationController::setDenied(bool denied) {
    if (m_denied != denied) {
        m_denied = denied;
        Q_EMIT deniedChanged();
    }
}

void ThreadNotificationController::setLastError(const std::optional<QString>& error) {
    if (m_lastError != error) {
        m_lastError = error;
        Q_EMIT lastErrorChanged();
    }
}

} // namespace vorla
