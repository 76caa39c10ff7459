#include "DesktopTools.h"
#include "FakeStatusNotifierWatcher.h"
#include "Features/Notifications/ThreadNotificationLedgerStore.h"
#include "Features/Threads/ThreadStore.h"
#include "LaunchFixture.h"
#include "Platform/FakeNotificationServer.h"
#include "Platform/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

struct MenuItem {
    int id;
    QString label;
    bool separator;
    bool enabled;
};

// Reads one level of a com.canonical.dbusmenu layout, (ia{sv}av), depth first.
void readLayout(const QDBusArgument& argument, QList<MenuItem>& items) {
    int id = 0;
    QVariantMap properties;
    argument.beginStructure();
    argument >> id >> properties;
    if (id != 0 && properties.value(QStringLiteral("visible"), true).toBool()) {
        items << MenuItem{id, properties.value(QStringLiteral("label")).toString(),
                          properties.value(QStringLiteral("type")).toString() == u"separator",
                          properties.value(QStringLiteral("enabled"), true).toBool()};
    }
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        readLayout(qvariant_cast<QDBusArgument>(child.variant()), items);
    }
    argument.endArray();
    argument.endStructure();
}

// Calls the app while this test keeps answering the app's own calls to the fake tray host.
QDBusMessage callApp(const QDBusMessage& message) {
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(message, timeoutMilliseconds);
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, timeoutMilliseconds)) {
        return {};
    }
    return pending.reply();
}

using VorlaLaunchTest = LaunchFixture;

TEST_F(VorlaLaunchTest, WithoutADisplayItExitsAtOnceWithOneLine) {
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess& vorla = start(environment);
    ASSERT_TRUE(vorla.waitForFinished(timeoutMilliseconds));
    EXPECT_EQ(vorla.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vorla.exitCode(), 1);
    const QString message = QString::fromUtf8(vorla.readAllStandardError()).trimmed();
    EXPECT_FALSE(message.contains(u'\n')) << message.toStdString();
    EXPECT_TRUE(message.startsWith(u"Vorla needs a graphical desktop")) << message.toStdString();
}

TEST_F(VorlaLaunchTest, WithoutATrayItKeepsRunningAsTheOnlyInstance) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    QProcess& first = start(environment);
    const QString said = waitForErrorLine(first, QStringLiteral("Press Alt+Space to open Vorla."));
    ASSERT_FALSE(said.isEmpty()) << "exit code " << first.exitCode();
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(
        QFileInfo::exists(home.filePath(QStringLiteral(".local/share/app.vorla.Vorla/threads.sqlite"))));

    // Started again, as from the menu, it shows the overlay of the first instead of running twice.
    QProcess& second = start(environment);
    ASSERT_TRUE(second.waitForFinished(timeoutMilliseconds));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardError()).trimmed(), QString());
    EXPECT_TRUE(QTest::qWaitFor([] { return shownOverlay().has_value(); }, timeoutMilliseconds));
    EXPECT_EQ(first.state(), QProcess::Running);

    // Another user's instance (another runtime folder) is not this user's.
    QTemporaryDir otherRuntime;
    QProcessEnvironment otherUser = environment;
    otherUser.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
    QProcess& other = start(otherUser);
    // It runs, though on the same display the first instance holds the hot key.
    EXPECT_FALSE(
        waitForErrorLine(other, QStringLiteral("Alt+Space is unavailable because another app is already "
                                               "using it."))
            .isEmpty());
    EXPECT_EQ(other.state(), QProcess::Running);
}

// The desktop ends its session with SIGTERM, a terminal with SIGINT: Vorla stops as when quit from its menu
// (its socket goes with it), and an idle run leaves the database as it found it, every change
// having been saved when it was made.
TEST_F(VorlaLaunchTest, SigtermAndSigintEndItAsQuittingDoesAndAnIdleRunWritesNothing) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    const QFileInfo database(home.filePath(QStringLiteral(".local/share/app.vorla.Vorla/threads.sqlite")));
    const auto stamp = [&database] {
        QFileInfo now(database);
        now.refresh();
        return QString::number(now.size()) + u' ' + now.lastModified().toString(Qt::ISODateWithMs);
    };
    const QString socket = home.filePath(QStringLiteral("run/app.vorla.Vorla.instance"));
    // The first run makes the database; the later ones find it and are left idle.
    for (const int signal : {SIGTERM, SIGINT}) {
        const bool firstRun = signal == SIGTERM;
        QProcess& vorla = start(environment);
        ASSERT_FALSE(waitForErrorLine(vorla, QStringLiteral("to open Vorla.")).isEmpty()) << signal;
        ASSERT_TRUE(QFileInfo::exists(socket));
        const QString before = stamp();
        ::kill(static_cast<pid_t>(vorla.processId()), signal);
        ASSERT_TRUE(vorla.waitForFinished(timeoutMilliseconds)) << signal;
        EXPECT_EQ(vorla.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(vorla.exitCode(), 0) << QString::fromUtf8(vorla.readAllStandardError()).toStdString();
        EXPECT_FALSE(QFileInfo::exists(socket)) << signal;
        if (!firstRun) {
            EXPECT_EQ(stamp(), before);
        }
    }
}

// Quitting never waits for the notification plan: with more reminders to post than fit at once and a
// notification service answering, SIGTERM while the first pass posts ends Vorla at once, and every reminder
// posted is on disk and in the stored record of what was posted; the next start posts the rest. Posting
// waits on no disk, so the pass may have posted all it could by the time the file first appears.
TEST_F(VorlaLaunchTest, SigtermWhileTheFirstNotificationPassPostsEndsItAtOnceAndLosesNothing) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid()) << "dbus-daemon is not installed";
    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.registerOn(bus.connect()));
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());

    const QString data = home.filePath(u".local/share/app.vorla.Vorla"_s);
    ASSERT_TRUE(QDir().mkpath(data));
    ThreadList threads;
    const Date now = Date::now();
    for (int hour = 1; hour <= 60; ++hour) {
        WorkThread thread;
        thread.id = QUuid::createUuid();
        thread.title = u"Thread %1"_s.arg(hour);
        thread.reminder = ThreadReminder::time(now.addingSeconds(hour * 3600.0));
        thread.timeline = {ThreadEvent{ThreadEvent::Update{QUuid::createUuid(), now.addingSeconds(-60),
                                                           u"Started"_s, ThreadTurn::mine, std::nullopt}}};
        threads.append(thread);
    }
    ASSERT_FALSE(ThreadStore(data + u"/threads.sqlite"_s, threads).loadError());
    const QString config = home.filePath(u".config/app.vorla.Vorla"_s);
    ASSERT_TRUE(QDir().mkpath(config));
    QFile preferences(config + u"/preferences.json"_s);
    ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
    preferences.write(R"({"deadlineNotifications": true})");
    preferences.close();

    const QString pending = data + u"/pending-notifications.json"_s;
    const auto postedIDs = [&] {
        QFile posted(pending);
        QStringList identifiers;
        if (posted.open(QIODevice::ReadOnly)) {
            for (const QJsonValue& request : QJsonDocument::fromJson(posted.readAll()).array()) {
                identifiers << request.toObject().value(u"identifier"_s).toString();
            }
        }
        identifiers.sort();
        return identifiers;
    };
    QProcess& vorla = start(environment);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(pending); }, timeoutMilliseconds))
        << QString::fromUtf8(vorla.readAllStandardError()).toStdString();
    ::kill(static_cast<pid_t>(vorla.processId()), SIGTERM);
    // Not answering the notification service meanwhile: a quit that waited on it would hang here.
    ASSERT_TRUE(vorla.waitForFinished(timeoutMilliseconds));
    EXPECT_EQ(vorla.exitCode(), 0) << QString::fromUtf8(vorla.readAllStandardError()).toStdString();
    EXPECT_FALSE(postedIDs().isEmpty());

    // The record of what was posted is kept in the ledger's database beside the pending requests.
    QStringList recordedIDs = ThreadNotificationLedgerStore(ThreadNotificationLedgerStore::filePath(data))
                                  .loaded()
                                  .scheduled.keys();
    recordedIDs.sort();
    EXPECT_EQ(postedIDs(), recordedIDs);

    // Each request waits on two writes to the disk before the next: on a busy disk the rest of the pass
    // takes longer than a screen does to appear.
    QProcess& again = start(environment);
    EXPECT_TRUE(QTest::qWaitFor([&] { return postedIDs().size() == 48; }, 4 * timeoutMilliseconds))
        << QString::fromUtf8(again.readAllStandardError()).toStdString();
}

TEST_F(VorlaLaunchTest, WithoutARuntimeFolderNoFolderOthersMadeInTheSharedTemporaryFolderStopsIt) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    // Anyone can make a folder in /tmp first, by the name Vorla once used there.
    const QString temporary = home.filePath(QStringLiteral("tmp"));
    const QString planted = temporary + QStringLiteral("/vorla-") + QString::number(geteuid());
    ASSERT_TRUE(QDir().mkpath(planted));
    ASSERT_TRUE(QFile::setPermissions(planted, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser |
                                                   QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                   QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    QProcess& first = start(environment);
    ASSERT_FALSE(waitForErrorLine(first, QStringLiteral("Press Alt+Space to open Vorla.")).isEmpty())
        << "exit code " << first.exitCode();
    EXPECT_EQ(first.state(), QProcess::Running);

    // It still runs only once: the stand-in folder is its own, in the user's cache folder, and the
    // second start reaches the first there.
    QProcess& second = start(environment);
    ASSERT_TRUE(second.waitForFinished(timeoutMilliseconds));
    EXPECT_EQ(second.exitCode(), 0) << QString::fromUtf8(second.readAllStandardError()).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return shownOverlay().has_value(); }, timeoutMilliseconds));
    EXPECT_TRUE(QDir(planted).isEmpty());
}

TEST_F(VorlaLaunchTest, InTheTrayItsMenuOpensTheSettingsWindowAndQuits) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!hasDisplay() || !bus.isConnected()) {
        GTEST_SKIP() << "needs an X display and a session bus (run under xvfb-run dbus-run-session)";
    }
    FakeStatusNotifierWatcher watcher;
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                                       QDBusConnection::ExportAllSignals));
    const auto unregister = qScopeGuard([&] {
        bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    });

    QProcess& vorla = start(environment);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.registeredItems().isEmpty(); }, timeoutMilliseconds))
        << QString::fromUtf8(vorla.readAllStandardError()).toStdString();
    const QString item = watcher.registeredItems().front();

    // A second start hands its request to the first and builds nothing, so no second tray item appears.
    // The first answers from its event loop, which may wait on this test's tray host meanwhile.
    QProcess& second = start(environment);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, timeoutMilliseconds));
    EXPECT_EQ(second.exitCode(), 0) << QString::fromUtf8(second.readAllStandardError()).toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(watcher.registeredItems(), QStringList{item});

    QDBusMessage getLayout =
        QDBusMessage::createMethodCall(item, QStringLiteral("/MenuBar"),
                                       QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"));
    getLayout << 0 << -1 << QStringList();
    const QDBusMessage layout = callApp(getLayout);
    ASSERT_EQ(layout.type(), QDBusMessage::ReplyMessage) << layout.errorMessage().toStdString();
    QList<MenuItem> items;
    readLayout(qvariant_cast<QDBusArgument>(layout.arguments().at(1)), items);
    QStringList seen;
    for (const MenuItem& menuItem : items) {
        seen << (menuItem.separator ? QStringLiteral("---")
                 : menuItem.enabled ? menuItem.label
                                    : u'[' + menuItem.label + u']');
    }
    // The second start showed the overlay, so the menu offers to hide it.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Hide Vorla"), QStringLiteral("---"),
                                 QStringLiteral("Settings…"), QStringLiteral("[Check for Updates…]"),
                                 QStringLiteral("---"), QStringLiteral("Quit Vorla")}));

    const auto click = [&](const QString& label) {
        const auto found = std::ranges::find(items, label, &MenuItem::label);
        ASSERT_NE(found, items.end()) << label.toStdString();
        QDBusMessage event =
            QDBusMessage::createMethodCall(item, QStringLiteral("/MenuBar"),
                                           QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
        event << found->id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(QString())) << 0U;
        const QDBusMessage reply = callApp(event);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    };

    // The Settings window is not open at launch; choosing Settings… opens it.
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                  QStringLiteral("^Vorla Settings — General$")});
    ASSERT_TRUE(search.waitForFinished(timeoutMilliseconds));
    EXPECT_TRUE(search.readAllStandardOutput().trimmed().isEmpty());

    click(QStringLiteral("Settings…"));
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), QStringLiteral("^Vorla Settings — General$")});
    ASSERT_TRUE(search.waitForFinished(timeoutMilliseconds));
    const QList<QByteArray> windows = search.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(windows.size(), 1);

    // A window that is mapped but not yet painted grabs as black; wait for its first paint.
    QPixmap screenshot;
    const bool painted = QTest::qWaitFor(
        [&] {
            screenshot = QGuiApplication::primaryScreen()->grabWindow(windows.front().toULongLong());
            const QImage image = screenshot.toImage();
            return !image.isNull() && image.pixelColor(image.width() / 2, image.height() / 2) != Qt::black;
        },
        timeoutMilliseconds);
    EXPECT_TRUE(painted);
    EXPECT_EQ(screenshot.size(), QSize(900, 600));
    QDir().mkpath(QStringLiteral(VORLA_SCREENSHOT_DIR));
    EXPECT_TRUE(screenshot.save(QStringLiteral(VORLA_SCREENSHOT_DIR "/settings-window.png")));

    click(QStringLiteral("Quit Vorla"));
    ASSERT_TRUE(vorla.waitForFinished(timeoutMilliseconds));
    EXPECT_EQ(vorla.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vorla.exitCode(), 0) << QString::fromUtf8(vorla.readAllStandardError()).toStdString();
}

} // namespace
} // namespace vorla
