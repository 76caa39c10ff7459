#include "Platform/DesktopMotionSetting.h"

#include "Platform/PrivateBus.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

using Setting = std::pair<QString, QString>;
const Setting gnomeAnimations{u"org.gnome.desktop.interface"_s, u"enable-animations"_s};
const Setting kdeAnimationFactor{u"org.kde.kdeglobals.KDE"_s, u"AnimationDurationFactor"_s};

// Stands in for the desktop's settings portal: answers Read as the portal does, with the value wrapped
// in one variant more than its SettingChanged signal carries, and NotFound for what the desktop lacks.
class FakeSettingsPortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QMap<Setting, QVariant> values;

    bool registerOn(QDBusConnection bus) {
        return bus.registerObject(u"/org/freedesktop/portal/desktop"_s, this,
                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
               bus.registerService(u"org.freedesktop.portal.Desktop"_s);
    }

    void change(const Setting& setting, const QVariant& value) {
        values[setting] = value;
        Q_EMIT SettingChanged(setting.first, setting.second, QDBusVariant(value));
    }

public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key) {
        const auto found = values.constFind({group, key});
        if (found == values.cend()) {
            sendErrorReply(u"org.freedesktop.portal.Error.NotFound"_s, u"Requested setting not found"_s);
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*found)));
    }

Q_SIGNALS:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

// A gsettings of the test's own, first on PATH, that prints the given answer.
class FakeGsettings {
public:
    explicit FakeGsettings(const QByteArray& answer)
        : m_path(qgetenv("PATH")) {
        QFile script(m_folder.filePath(u"gsettings"_s));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n[ \"$*\" = 'get org.gnome.desktop.interface enable-animations' ] || exit 1\n"
                     "echo " +
                     answer + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_folder.path()) + ':' + m_path);
    }
    ~FakeGsettings() { qputenv("PATH", m_path); }
    FakeGsettings(const FakeGsettings&) = delete;
    FakeGsettings& operator=(const FakeGsettings&) = delete;

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};

struct PortalCase {
    const char* name;
    QMap<Setting, QVariant> values;
    bool reduced;
};

class DesktopMotionSettingTest : public ::testing::TestWithParam<PortalCase> {
protected:
    void SetUp() override { ASSERT_TRUE(bus.isValid()); }

    PrivateBus bus;
};

// What the portal answers decides, and gsettings is not asked while a portal answers (here it would say
// that animations are off).
TEST_P(DesktopMotionSettingTest, ThePortalsAnswerDecidesAndItsChangesAreFollowed) {
    FakeGsettings gsettings("false");
    FakeSettingsPortal portal;
    portal.values = GetParam().values;
    ASSERT_TRUE(portal.registerOn(bus.connect()));
    DesktopMotionSetting setting(bus.connect());
    QSignalSpy changed(&setting, &DesktopMotionSetting::reducesMotionChanged);

    if (GetParam().reduced) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return setting.reducesMotion(); }, 10000));
    }
    // The portal's answers reach the setting before a change it signals later; the change is told once.
    const bool flipped = !GetParam().reduced;
    portal.change(gnomeAnimations, !flipped);
    portal.change(kdeAnimationFactor, flipped ? 0.0 : 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return setting.reducesMotion() == flipped; }, 10000));
    EXPECT_EQ(changed.size(), GetParam().reduced ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopMotionSettingTest,
    ::testing::Values(PortalCase{"GnomeAnimationsOff", {{gnomeAnimations, false}}, true},
                      PortalCase{"GnomeAnimationsOn", {{gnomeAnimations, true}}, false},
                      PortalCase{"KdeAnimationsInstant", {{kdeAnimationFactor, 0.0}}, true},
                      PortalCase{"KdeAnimationsHalfSpeed", {{kdeAnimationFactor, 2.0}}, false},
                      PortalCase{"NeitherSetting", {}, false}),
    [](const ::testing::TestParamInfo<PortalCase>& info) { return std::string(info.param.name); });

TEST(DesktopMotionSettingWithoutPortalTest, GnomesSwitchIsReadWithGsettings) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    FakeGsettings gsettings("false");
    DesktopMotionSetting setting(bus.connect());
    EXPECT_TRUE(QTest::qWaitFor([&] { return setting.reducesMotion(); }, 10000));
}

} // namespace
} // namespace vorla

#include "DesktopMotionSettingTest.moc"
