#pragma once

#include <QObject>
#include <QVariant>
#include <optional>

class QDBusConnection;

namespace vorla {

// The desktop's reduce-motion accessibility setting: GNOME's "enable-animations" switch and KDE's animation
// speed (an AnimationDurationFactor of 0 turns animations off). Both are read through the settings portal
// and followed as they change; where no portal answers, GNOME's switch is read once with gsettings. Off
// until an answer says otherwise, so that a slow portal never holds up the start.
class DesktopMotionSetting final : public QObject {
    Q_OBJECT

public:
    // On the session bus.
    explicit DesktopMotionSetting(QObject* parent = nullptr);
    // `bus` is the bus the portal is on.
    explicit DesktopMotionSetting(const QDBusConnection& bus, QObject* parent = nullptr);

    bool reducesMotion() const;

Q_SIGNALS:
    void reducesMotionChanged();

private:
    void read(const QString& group, const QString& key);
    void readGsettings();
    // Takes one setting's value; `value` is none when the desktop does not have it.
    void take(const QString& group, const QString& key, const QVariant& value);

    const QString m_busName;
    std::optional<bool> m_gnomeAnimations;
    std::optional<double> m_kdeAnimationFactor;
    bool m_askedGsettings = false;
};

} // namespace vorla
