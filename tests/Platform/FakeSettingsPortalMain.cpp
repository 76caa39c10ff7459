// Stands in for the desktop's settings portal, in a process of its own as the real portal is, on the bus
// that DBUS_SESSION_BUS_ADDRESS names. It answers Read as the portal does, with the value wrapped in one
// variant more than its SettingChanged signal carries, and NotFound for what the desktop lacks.
//   vorla_fake_settings_portal '{"group": {"key": value, …}, …}'
// Prints "ready" once it owns the portal's name; each line then read from standard input, of the same
// form, changes those settings and signals each change.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

class FakeSettingsPortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Takes the settings of a JSON object of groups of keys, signalling each when `signalling`.
    void take(const QByteArray& json, bool signalling) {
        const QJsonObject groups = QJsonDocument::fromJson(json).object();
        for (auto group = groups.begin(); group != groups.end(); ++group) {
            const QJsonObject keys = group.value().toObject();
            for (auto key = keys.begin(); key != keys.end(); ++key) {
                m_values[group.key()][key.key()] = key.value().toVariant();
                if (signalling) {
                    Q_EMIT SettingChanged(group.key(), key.key(), QDBusVariant(key.value().toVariant()));
                }
            }
        }
    }

public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key) {
        if (!m_values.value(group).contains(key)) {
            sendErrorReply(u"org.freedesktop.portal.Error.NotFound"_s, u"Requested setting not found"_s);
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(m_values[group][key])));
    }

Q_SIGNALS:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QHash<QString, QVariantMap> m_values;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Qt relays the signal only with its argument type registered.
    qRegisterMetaType<QDBusVariant>();
    FakeSettingsPortal portal;
    portal.take(argc > 1 ? QByteArray(argv[1]) : QByteArray("{}"), false);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(u"/org/freedesktop/portal/desktop"_s, &portal,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(u"org.freedesktop.portal.Desktop"_s)) {
        std::fprintf(stderr, "The portal's name could not be had: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &portal, [&] {
        char bytes[4096];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(bytes, count);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            portal.take(pending.left(end), true);
            pending.remove(0, end + 1);
        }
    });
    return QCoreApplication::exec();
}

#include "FakeSettingsPortalMain.moc"
