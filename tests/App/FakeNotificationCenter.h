#pragma once

#include "Platform/NotificationCenter.h"

#include <QTimer>

namespace vorla {

// A notification centre in memory that answers on a later turn of the event loop, as a real one does, and
// can hold its status answers back so a test sees what happens while a pass waits.
class FakeNotificationCenter final : public NotificationCenter {
public:
    struct Added {
        QString identifier;
        NotificationContent content;
        double interval = 0;
    };

    NotificationAuthorization status = NotificationAuthorization::authorized;
    std::expected<bool, QString> authorizationAnswer = true;
    bool holdStatus = false;
    // Identifiers whose requests are refused, with this description.
    QStringList refused;

    int statusReads = 0;
    int passesAnswered = 0;
    int authorizationRequests = 0;
    QList<PendingNotification> pending;
    QList<Added> added;
    QList<QStringList> removals;

    void requestAuthorization(AuthorizationHandler handler) override {
        ++authorizationRequests;
        QTimer::singleShot(0, this, [this, handler] { handler(authorizationAnswer); });
    }

    void authorizationStatus(StatusHandler handler) override {
        ++statusReads;
        m_held << handler;
        if (!holdStatus) {
            QTimer::singleShot(0, this, [this] { releaseStatus(); });
        }
    }

    // Answers every status read that waits.
    void releaseStatus() {
        const QList<StatusHandler> waiting = std::exchange(m_held, {});
        for (const StatusHandler& handler : waiting) {
            handler(status);
            ++passesAnswered;
        }
    }

    QList<PendingNotification> pendingRequests() const override { return pending; }

    void removePendingRequests(const QStringList& identifiers) override {
        removals << identifiers;
        pending.removeIf(
            [&](const PendingNotification& request) { return identifiers.contains(request.identifier); });
    }

    std::expected<void, QString> add(const QString& identifier, const NotificationContent& content,
                                     double interval) override {
        if (refused.contains(identifier)) {
            return std::unexpected(QStringLiteral("The request was refused."));
        }
        added << Added{identifier, content, interval};
        pending.removeIf(
            [&](const PendingNotification& request) { return request.identifier == identifier; });
        pending << PendingNotification{identifier, content, Date()};
        return {};
    }

    void respond(const QString& action, const QVariantMap& userInfo) {
        Q_EMIT responseReceived(action, userInfo);
    }

private:
    QList<StatusHandler> m_held;
};

} // namespace vorla
