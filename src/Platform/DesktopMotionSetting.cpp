/*
 * Keeps one optional value for each of two desktop families and derives a single yes or no from
 * them. The constructor subscribes to the portal's change signal and sends two reads without
 * waiting for the replies. Replies, signals and the gsettings fallback all end in take(), which
 * stores the value and compares the combined answer before and after. The callbacks need a running
 * event loop.
 */
#include "Platform/DesktopMotionSetting.h"

#include "Foundation/LogCategories.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <utility>

namespace vorla {

using namespace Qt::StringLiterals;

namespace {

constexpr auto portalService = "org.freedesktop.portal.Desktop"_L1;
constexpr auto portalPath = "/org/freedesktop/portal/desktop"_L1;
constexpr auto settingsInterface = "org.freedesktop.portal.Settings"_L1;
constexpr auto gnomeGroup = "org.gnome.desktop.interface"_L1;
constexpr auto gnomeKey = "enable-animations"_L1;
constexpr auto kdeGroup = "org.kde.kdeglobals.KDE"_L1;
constexpr auto kdeKey = "AnimationDurationFactor"_L1;
// A portal that the bus starts on first use may take a moment.
constexpr int callTimeoutMilliseconds = 10000;

// The portal's Read wraps the value in one more variant than its SettingChanged signal does.
QVariant unwrapped(QVariant value) {
    // A loop, so that a value wrapped once, twice or not at all comes out the same: a bool inside
    // two variants ends as a plain bool.
    while (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    return value;
}

} // namespace

// Receives the portal's SettingChanged signal.
class PortalSettingListener final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const QString& group, const QString& key, const QVariant& value)>;

    PortalSettingListener(const QString& busName, Handler handler, QObject* parent)
        : QObject(parent)
        , m_handler(std::move(handler)) {
        // The slot's argument type is found by its name, which nothing registers before the first
        // signal arrives.
        qRegisterMetaType<QDBusVariant>();
        QDBusConnection bus(busName);
        if (!bus.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
                         SLOT(settingChanged(QString, QString, QDBusVariant)))) {
            qCWarning(logs::desktop).noquote()
                << QStringLiteral("Changes of the desktop's motion setting are not followed: %1")
                       .arg(bus.isConnected()
                                ? QStringLiteral("the portal's signal could not be subscribed to.")
                                : QStringLiteral("the session bus is not reachable."));
        }
    }

private Q_SLOTS:
    // The subscription names no group or key, so other settings arrive here as well; take()
    // discards them.
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
        m_handler(group, key, unwrapped(value.variant()));
    }

private:
    Handler m_handler;
};

DesktopMotionSetting::DesktopMotionSetting(QObject* parent)
    : DesktopMotionSetting(QDBusConnection::sessionBus(), parent) {}

DesktopMotionSetting::DesktopMotionSetting(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_busName(bus.name()) {
    // Subscribed before the reads are sent, so a change made while they are under way is not
    // missed. As a child of this object the listener goes with it, which keeps the captured
    // pointer valid.
    new PortalSettingListener(
        m_busName,
        [this](const QString& group, const QString& key, const QVariant& value) { take(group, key, value); },
        this);
    read(gnomeGroup, gnomeKey);
    read(kdeGroup, kdeKey);
}

bool DesktopMotionSetting::reducesMotion() const {
    return m_gnomeAnimations == false || (m_kdeAnimationFactor && qFuzzyIsNull(*m_kdeAnimationFactor));
}

void DesktopMotionSetting::read(const QString& group, const QString& key) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, u"Read"_s);
    message << group << key;
    // The watcher is a child of this object, so a reply that comes after destruction calls
    // nothing.
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection(m_busName).asyncCall(message, callTimeoutMilliseconds), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this, group, key](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusMessage reply = call->reply();
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                take(group, key, unwrapped(reply.arguments().constFirst()));
                return;
            }
            // A portal that answers knows no such setting on this desktop; no portal at all leaves
            // GNOME's own settings to ask.
            if (reply.errorName() == "org.freedesktop.portal.Error.NotFound"_L1) {
                return;
            }
            qCInfo(logs::desktop).noquote() << QStringLiteral("The settings portal did not answer for %1: %2")
                                                   .arg(key, reply.errorName());
            // Only GNOME's switch has a fallback; a failed KDE read leaves the factor unset until
            // a change signal brings one.
            if (group == gnomeGroup) {
                readGsettings();
            }
        });
}

void DesktopMotionSetting::readGsettings() {
    const QString program = QStandardPaths::findExecutable(u"gsettings"_s);
    // The flag is set only once the program was found. std::exchange returns its old value, so a
    // later call stops here.
    if (program.isEmpty() || std::exchange(m_askedGsettings, true)) {
        return;
    }
    auto* process = new QProcess(this);
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        const QByteArray said = process->readAllStandardOutput().trimmed();
        if (status == QProcess::NormalExit && exitCode == 0 && (said == "true" || said == "false")) {
            take(gnomeGroup, gnomeKey, said == "true");
            return;
        }
        qCInfo(logs::desktop) << "gsettings did not tell whether animations are on; exit code" << exitCode;
    });
    // A process that fails to start emits errorOccurred but not finished, so it must be deleted
    // here too. After a crash both handlers run, and a second deleteLater() does no harm.
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        qCInfo(logs::desktop) << "gsettings could not be run:" << error;
        process->deleteLater();
    });
    process->start(program, {u"get"_s, QString(gnomeGroup), QString(gnomeKey)});
}

void DesktopMotionSetting::take(const QString& group, const QString& key, const QVariant& value) {
    const bool before = reducesMotion();
    // GNOME's value must be a real bool, while KDE's may be anything convertible, such as the text
    // "0.5".
    if (group == gnomeGroup && key == gnomeKey && value.typeId() == QMetaType::Bool) {
        m_gnomeAnimations = value.toBool();
    } else if (group == kdeGroup && key == kdeKey && value.canConvert<double>()) {
        bool ok = false;
        const double factor = value.toDouble(&ok);
        // Text that is no number clears the factor instead of leaving the old one in force.
        m_kdeAnimationFactor = ok ? std::optional(factor) : std::nullopt;
    } else {
        return;
    }
    // Told only when the combined answer flips: a factor going from 1 to 0.5 is silent, and one
    // going from 0.5 to 0 emits unless GNOME's switch already reduced motion.
    if (reducesMotion() != before) {
        Q_EMIT reducesMotionChanged();
    }
}

} // namespace vorla

#include "DesktopMotionSetting.moc"
