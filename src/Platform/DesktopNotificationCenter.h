#pragma once

#include "Foundation/BackgroundWriter.h"
#include "Platform/NotificationCenter.h"

#include <QTimer>
#include <functional>

class QDBusConnection;

namespace vorla {

class SystemWakeMonitor;

// Local notifications on the freedesktop desktop. Pending requests are kept in a file of their own, written
// on a thread of its own, so one that falls due while the application is closed is shown at its next start; a
// due request is shown through the desktop's org.freedesktop.Notifications service, and a click on it comes
// back from the service's ActionInvoked signal. The application counts as authorised while that service
// answers.
class DesktopNotificationCenter final : public NotificationCenter {
    Q_OBJECT

public:
    using Clock = std::function<Date()>;

    // On the session bus, with the system's clock; `wake` may be absent.
    DesktopNotificationCenter(QString filePath, SystemWakeMonitor* wake, QObject* parent = nullptr);
    // `bus` is the bus the notification service is on.
    DesktopNotificationCenter(const QDBusConnection& bus, QString filePath, SystemWakeMonitor* wake,
                              Clock now = &Date::now, QObject* parent = nullptr);
    ~DesktopNotificationCenter() override;

    // "pending-notifications.json" in the given folder.
    static QString filePath(const QString& folder);

    void requestAuthorization(AuthorizationHandler handler) override;
    void authorizationStatus(StatusHandler handler) override;
    QList<PendingNotification> pendingRequests() const override;
    void removePendingRequests(const QStringList& identifiers) override;
    [[nodiscard]] std::expected<void, QString>
    add(const QString& identifier, const NotificationContent& content, double interval) override;

    // Shows the content at once and keeps nothing: for what the user must know of this run only.
    void showNow(const QString& identifier, const NotificationContent& content);

    // Shows what has fallen due and waits for the next moment again. The timer cannot see the wall clock
    // move (sleep, a changed clock), so it is also called after every wake.
    void rearm();

private:
    void deliverDue();
    // Called with the service's capabilities, or with none when no service answers.
    void probe(std::function<void(std::optional<QStringList>)> handler);
    void show(const PendingNotification& request);
    void notify(const PendingNotification& request, const QStringList& capabilities);
    void actionInvoked(const QString& server, uint id, const QString& actionKey);
    // Writes the requests on the writer's thread; a failure is logged and reported by keepingFailed().
    void store(const QList<PendingNotification>& requests);

    struct Shown {
        QString server;
        uint id = 0;
        QVariantMap userInfo;
    };

    const QString m_busName;
    const QString m_filePath;
    const Clock m_now;
    QList<PendingNotification> m_pending;
    // The notifications of this run that can still be clicked, oldest first.
    QList<Shown> m_shown;
    QTimer m_timer;
    // Declared last, so that every write handed over is done before the rest goes.
    BackgroundWriter m_writer;
};

} // namespace vorla
