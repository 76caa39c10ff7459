#pragma once

#include "Foundation/Date.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <expected>
#include <functional>

namespace vorla {

// What a local notification shows and carries back when it is clicked.
struct NotificationContent {
    QString title;
    QString body;
    bool playsSound = true;
    QVariantMap userInfo;

    friend bool operator==(const NotificationContent&, const NotificationContent&) = default;
};

// A notification waiting for its moment.
struct PendingNotification {
    QString identifier;
    NotificationContent content;
    Date delivery;

    friend bool operator==(const PendingNotification&, const PendingNotification&) = default;
};

enum class NotificationAuthorization { authorized, denied };

// The application's local notifications: requests wait here until their moment and are then shown by the
// desktop. A click comes back through responseReceived(). Everything happens on the main thread; the
// callbacks of the asynchronous operations run on a later turn of the event loop.
class NotificationCenter : public QObject {
    Q_OBJECT

public:
    // The action of a click on the notification itself rather than on one of its buttons.
    static constexpr QLatin1StringView defaultActionIdentifier{"default"};

    using AuthorizationHandler = std::function<void(std::expected<bool, QString>)>;
    using StatusHandler = std::function<void(NotificationAuthorization)>;

    // Whether the application may show notifications; an error carries the platform's description.
    virtual void requestAuthorization(AuthorizationHandler handler) = 0;
    virtual void authorizationStatus(StatusHandler handler) = 0;

    virtual QList<PendingNotification> pendingRequests() const = 0;
    virtual void removePendingRequests(const QStringList& identifiers) = 0;
    // Replaces a pending request with the same identifier. Delivered once, `interval` seconds from now.
    // A refusal carries the platform's description.
    [[nodiscard]] virtual std::expected<void, QString>
    add(const QString& identifier, const NotificationContent& content, double interval) = 0;

Q_SIGNALS:
    // The user answered a delivered notification.
    void responseReceived(const QString& actionIdentifier, const QVariantMap& userInfo);
    // Requests taken could not be kept for the next start, for the platform's reason given: they are still
    // delivered while the application runs.
    void keepingFailed(const QString& description);

protected:
    using QObject::QObject;
};

} // namespace vorla
