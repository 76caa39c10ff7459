#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace vorla {

// Stands in for the desktop's notification service on a test's bus: records what it is asked to show and
// sends clicks back as a service does.
class FakeNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown {
        uint id = 0;
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    // Registers on the connection; false when the name is taken.
    bool registerOn(QDBusConnection bus);

    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup"),
                             QStringLiteral("actions")};
    QList<Shown> shown;

    // Waits, with a cap, until at least `count` notifications were shown.
    bool waitForShown(qsizetype count) const;

    void click(uint id, const QString& actionKey = QStringLiteral("default"));

public Q_SLOTS:
    QStringList GetCapabilities();
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    uint m_nextId = 1;
};

// Stands in for logind's manager, so a test can tell of sleep and wake.
class FakeLoginManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    bool registerOn(QDBusConnection bus);

Q_SIGNALS:
    void PrepareForSleep(bool start);
};

} // namespace vorla
