/*
 * Holds requests in memory, mirrors each change of them to a file, and uses one single-shot timer
 * for the earliest. When the timer fires, deliverDue() takes out what is due and passes it to
 * show(), which probes the service for its capabilities before notify() sends the message. The
 * reply's id and sender go into m_shown, where actionInvoked() later looks up a click. Whatever
 * changes m_pending must call store() and then rearm(), or the file and the timer fall behind. Bus
 * calls are asynchronous, so their handlers run from the event loop.
 */
#include "Platform/DesktopNotificationCenter.h"

#include "Foundation/LogCategories.h"
#include "Platform/PendingNotificationFile.h"
#include "Platform/SystemWakeMonitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace vorla {

using namespace Qt::StringLiterals;

namespace {

constexpr auto service = "org.freedesktop.Notifications"_L1;
constexpr auto path = "/org/freedesktop/Notifications"_L1;
constexpr auto interface = "org.freedesktop.Notifications"_L1;
// Long enough for a notification daemon that the bus starts on first use.
constexpr int notificationCallTimeoutMilliseconds = 10000;
// A wall-clock moment is checked again at least this often, in case the clock was moved meanwhile.
constexpr std::chrono::milliseconds longestWait = std::chrono::hours(1);
// Notifications of this run that a click can still be traced to.
constexpr qsizetype clickableLimit = 100;

// Sends one method call and hands the reply to the handler, errors and timeouts included, so
// handlers must check the message type. The watcher belongs to the context: once that is
// destroyed, the handler is not called any more.
void call(const QString& busName, const QString& method, const QVariantList& arguments, QObject* context,
          std::function<void(const QDBusMessage&)> handler) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection(busName).asyncCall(message, notificationCallTimeoutMilliseconds), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [handler = std::move(handler)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         handler(finished->reply());
                     });
}

} // namespace

// Receives the service's ActionInvoked signal together with the unique name of the service that sent it.
class NotificationServerListener final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const QString& server, uint id, const QString& actionKey)>;

    NotificationServerListener(const QString& busName, Handler handler, QObject* parent)
        : QObject(parent)
        , m_handler(std::move(handler)) {
        // The QDBusMessage at the end of the slot's signature is not an argument of the signal. Qt
        // fills it with the message itself, which carries the sender's name.
        if (!QDBusConnection(busName).connect(service, path, interface, u"ActionInvoked"_s, this,
                                              SLOT(actionInvoked(uint, QString, QDBusMessage)))) {
            qCWarning(logs::notifications) << "Clicks on notifications are not received: the session bus "
                                              "is not reachable.";
        }
    }

private Q_SLOTS:
    void actionInvoked(uint id, const QString& actionKey, const QDBusMessage& message) {
        m_handler(message.service(), id, actionKey);
    }

private:
    Handler m_handler;
};

DesktopNotificationCenter::DesktopNotificationCenter(QString filePath, SystemWakeMonitor* wake,
                                                     QObject* parent)
    : DesktopNotificationCenter(QDBusConnection::sessionBus(), std::move(filePath), wake, &Date::now,
                                parent) {}

// The pending list is read from the file before the timer is armed, so requests of an earlier run
// take part in the first rearm(). The listener is owned by this object through its parent.
DesktopNotificationCenter::DesktopNotificationCenter(const QDBusConnection& bus, QString filePath,
                                                     SystemWakeMonitor* wake, Clock now, QObject* parent)
    : NotificationCenter(parent)
    , m_busName(bus.name())
    , m_filePath(std::move(filePath))
    , m_now(std::move(now))
    , m_pending(PendingNotificationFile::read(m_filePath))
    , m_writer([this](const QString& description) {
        qCWarning(logs::notifications) << "Could not keep the pending notifications:" << description;
        // Told on the centre's own thread; the writer is done before the centre goes.
        QMetaObject::invokeMethod(
            this, [this, description] { Q_EMIT keepingFailed(description); }, Qt::QueuedConnection);
    }) {
    m_timer.setSingleShot(true);
    // A coarse timer may be late by a twentieth of its interval: hours for a reminder days ahead.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DesktopNotificationCenter::deliverDue);
    new NotificationServerListener(
        m_busName,
        [this](const QString& server, uint id, const QString& actionKey) {
            actionInvoked(server, id, actionKey);
        },
        this);
    if (wake != nullptr) {
        connect(wake, &SystemWakeMonitor::didWake, this, &DesktopNotificationCenter::rearm);
    }
    // What fell due while the application was closed is shown as soon as the event loop runs.
    rearm();
}

DesktopNotificationCenter::~DesktopNotificationCenter() = default;

QString DesktopNotificationCenter::filePath(const QString& folder) {
    return QDir(folder).filePath(u"pending-notifications.json"_s);
}

void DesktopNotificationCenter::requestAuthorization(AuthorizationHandler handler) {
    // The desktop asks the user nothing: the application may notify whenever a notification service runs.
    const QDBusConnection bus(m_busName);
    // Without a bus the handler runs before this method returns; otherwise it runs later, when the
    // probe is answered. Callers must cope with both. A missing service yields false, not an
    // error.
    if (!bus.isConnected()) {
        handler(std::unexpected(bus.lastError().message()));
        return;
    }
    probe([handler = std::move(handler)](const std::optional<QStringList>& capabilities) {
        handler(capabilities.has_value());
    });
}

void DesktopNotificationCenter::authorizationStatus(StatusHandler handler) {
    // Does not tell a missing bus from a missing service: without capabilities the status is
    // denied.
    probe([handler = std::move(handler)](const std::optional<QStringList>& capabilities) {
        handler(capabilities ? NotificationAuthorization::authorized : NotificationAuthorization::denied);
    });
}

QList<PendingNotification> DesktopNotificationCenter::pendingRequests() const {
    return m_pending;
}

void DesktopNotificationCenter::removePendingRequests(const QStringList& identifiers) {
    QList<PendingNotification> kept = m_pending;
    // Identifiers that match nothing are ignored, and when none matches, neither the file nor the
    // timer is touched.
    const qsizetype removed = kept.removeIf(
        [&](const PendingNotification& request) { return identifiers.contains(request.identifier); });
    if (removed == 0) {
        return;
    }
    m_pending = kept;
    store(m_pending);
    // The removed request may have been the earliest, in which case the timer has to wait for
    // another or stop.
    rearm();
}

std::expected<void, QString> DesktopNotificationCenter::add(const QString& identifier,
                                                            const NotificationContent& content,
                                                            double interval) {
    // An identifier is pending at most once: adding it again replaces the content and the moment
    // of the earlier request.
    m_pending.removeIf([&](const PendingNotification& request) { return request.identifier == identifier; });
    // The interval in seconds becomes a wall-clock moment, which still holds after a restart. A
    // negative interval counts as 0, so -5 is due at once, though it is still delivered through
    // the timer and not from within this call.
    m_pending.append({.identifier = identifier,
                      .content = content,
                      .delivery = m_now().addingSeconds(std::max(interval, 0.0))});
    store(m_pending);
    rearm();
    // Success here does not mean that the file is written; that happens later on the writer's
    // thread.
    return {};
}

// Bypasses m_pending, so pendingRequests() does not list it and removePendingRequests() cannot
// call it back.
void DesktopNotificationCenter::showNow(const QString& identifier, const NotificationContent& content) {
    show({.identifier = identifier, .content = content, .delivery = m_now()});
}

void DesktopNotificationCenter::rearm() {
    if (m_pending.isEmpty()) {
        m_timer.stop();
        return;
    }
    // The list is in order of adding, not of delivery, so the earliest has to be searched for. The
    // minimum needs a non-empty list, which the check above ensures.
    const Date next = std::ranges::min(m_pending, {}, &PendingNotification::delivery).delivery;
    // Rounded up, so the timer does not fire a fraction early: 1.2 ms left becomes 2 ms, where 1
    // ms would find nothing due yet.
    const double milliseconds = std::ceil(next.secondsSince(m_now()) * 1000.0);
    // An overdue moment gives a negative wait, raised to 0. A moment 2.5 hours ahead is cut to one
    // hour: the timer fires after one and two hours with nothing due, then waits the last 30
    // minutes.
    m_timer.start(std::chrono::milliseconds(
        static_cast<qint64>(std::clamp(milliseconds, 0.0, double(longestWait.count())))));
}

void DesktopNotificationCenter::deliverDue() {
    const Date now = m_now();
    QList<PendingNotification> due;
    QList<PendingNotification> later;
    // A request whose moment is exactly now counts as due.
    for (const PendingNotification& request : std::as_const(m_pending)) {
        (request.delivery <= now ? due : later).append(request);
    }
    if (!due.isEmpty()) {
        // Taken off before they are shown, as the desktop would: a request is shown once at most.
        m_pending = later;
        store(m_pending);
        // After a long sleep several may be due; they are sent oldest first, and equal moments
        // keep the order of adding.
        std::ranges::stable_sort(due, {}, &PendingNotification::delivery);
        for (const PendingNotification& request : std::as_const(due)) {
            show(request);
        }
    }
    // Needed even when nothing was due: the timer is single-shot, so without this the hourly
    // checks would end.
    rearm();
}

void DesktopNotificationCenter::probe(std::function<void(std::optional<QStringList>)> handler) {
    call(m_busName, u"GetCapabilities"_s, {}, this,
         [handler = std::move(handler)](const QDBusMessage& reply) {
             // None means that no usable answer came. A service that answers with an empty list
             // still counts as present, so callers must test the optional and not the list.
             if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                 handler(std::nullopt);
                 return;
             }
             handler(reply.arguments().constFirst().toStringList());
         });
}

void DesktopNotificationCenter::show(const PendingNotification& request) {
    // The request is captured by copy, because the caller's list is gone by the time the answer
    // comes. A request that finds no service is not put back into m_pending.
    probe([this, request](const std::optional<QStringList>& capabilities) {
        if (!capabilities) {
            qCWarning(logs::notifications)
                << "No notification service answers; not shown:" << request.identifier;
            return;
        }
        notify(request, *capabilities);
    });
}

void DesktopNotificationCenter::notify(const PendingNotification& request, const QStringList& capabilities) {
    QVariantMap hints;
    if (request.content.playsSound) {
        hints.insert(u"sound-name"_s, u"message-new-instant"_s);
    }
    const QString desktopEntry = QGuiApplication::desktopFileName();
    if (!desktopEntry.isEmpty()) {
        hints.insert(u"desktop-entry"_s, desktopEntry);
    }
    // A service that reads markup in the body would take a thread's "<" or "&" for it.
    const QString body =
        capabilities.contains("body-markup"_L1) ? request.content.body.toHtmlEscaped() : request.content.body;
    // The order and the exact types form the call's D-Bus signature, so 0u must stay unsigned and
    // -1 signed. The 0 asks for a new notification instead of replacing one, and -1 leaves the
    // display time to the service. Actions are pairs of key and label, hence the empty second
    // string.
    const QVariantList arguments{
        QCoreApplication::applicationName(),
        0u,
        desktopEntry,
        request.content.title,
        body,
        QStringList{QString(defaultActionIdentifier), QString()},
        hints,
        -1,
    };
    call(m_busName, u"Notify"_s, arguments, this, [this, request](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            qCWarning(logs::notifications)
                << "The notification service refused" << request.identifier << ":" << reply.errorMessage();
            return;
        }
        // Recorded only now because the service assigns the id. The replying service's name is
        // kept with it, since a restarted service may hand out the same ids again.
        m_shown.append({.server = reply.service(),
                        .id = reply.arguments().constFirst().toUInt(),
                        .userInfo = request.content.userInfo});
        // The 101st entry pushes out the oldest; a later click on that one finds no match and is
        // ignored.
        if (m_shown.size() > clickableLimit) {
            m_shown.removeFirst();
        }
    });
}

void DesktopNotificationCenter::actionInvoked(const QString& server, uint id, const QString& actionKey) {
    // Older services tell every client of every click: only this run's own notifications count.
    const auto shown = std::ranges::find_if(
        m_shown, [&](const Shown& entry) { return entry.id == id && entry.server == server; });
    // The entry stays in the list, so a further action on the same notification is reported too.
    if (shown != m_shown.end()) {
        Q_EMIT responseReceived(actionKey, shown->userInfo);
    }
}

void DesktopNotificationCenter::store(const QList<PendingNotification>& requests) {
    // The path and the list are copied into the job, so the writer's thread does not touch members
    // that this thread may change. The captured name hides the D-Bus path constant above.
    m_writer.write([path = m_filePath, requests] { return PendingNotificationFile::write(path, requests); });
}

} // namespace vorla

#include "DesktopNotificationCenter.moc"
