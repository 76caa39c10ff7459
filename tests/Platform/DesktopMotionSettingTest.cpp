#include "Platform/DesktopMotionSetting.h"

#include "Platform/PrivateBus.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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

// The desktop's settings portal, run as a process of its own on the test's bus as the real portal runs:
// what the app must have registered to hear its signals is not registered for it by a portal living in
// the same process.
class SettingsPortalProcess {
public:
    SettingsPortalProcess(const PrivateBus& bus, const QMap<Setting, QVariant>& values) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(VORLA_FAKE_SETTINGS_PORTAL), {QString::fromUtf8(json(values))});
    }
    ~SettingsPortalProcess() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    SettingsPortalProcess(const SettingsPortalProcess&) = delete;
    SettingsPortalProcess& operator=(const SettingsPortalProcess&) = delete;

    // Waits, with a cap, until the portal owns its name on the bus.
    bool waitUntilReady() {
        return QTest::qWaitFor(
                   [&] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; },
                   10000) &&
               m_process.readLine().trimmed() == "ready";
    }

    // The portal changes the setting and signals the change.
    void change(const Setting& setting, const QVariant& value) {
        m_process.write(json({{setting, value}}) + '\n');
    }

private:
    static QByteArray json(const QMap<Setting, QVariant>& values) {
        QJsonObject groups;
        for (auto value = values.begin(); value != values.end(); ++value) {
            QJsonObject keys = groups.value(value.key().first).toObject();
            keys.insert(value.key().second, QJsonValue::fromVariant(*value));
            groups.insert(value.key().first, keys);
        }
        return QJsonDocument(groups).toJson(QJsonDocument::Compact);
    }

    QProcess m_process;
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
    SettingsPortalProcess portal(bus, GetParam().values);
    ASSERT_TRUE(portal.waitUntilReady());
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
