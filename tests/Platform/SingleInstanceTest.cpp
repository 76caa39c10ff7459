#include "Platform/SingleInstance.h"

#include "Platform/IdleConnections.h"
#include "support/CapturedLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace vorla {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString socketPath = folder.filePath(QStringLiteral("app.vorla.Vorla.instance"));
};

// Runs the blocking send on a thread of its own, as a second process would, while this thread's event
// loop serves the instance.
std::expected<void, QString> sendBeside(const QString& socketPath, const QString& request) {
    std::expected<void, QString> sent = std::unexpected(QStringLiteral("not sent"));
    std::atomic<bool> done = false;
    std::thread sender([&] {
        sent = SingleInstance::send(socketPath, request);
        done = true;
    });
    // The send gives up by itself after a few seconds, so the join never waits long.
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, 30000);
    sender.join();
    return ended ? sent : std::unexpected(QStringLiteral("the send did not end"));
}

TEST_F(SingleInstanceTest, ALaterClaimFindsTheFirstAndLeavesItInPlace) {
    auto first = SingleInstance::claim(socketPath);
    ASSERT_TRUE(first.has_value()) << first.error().message.toStdString();

    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto later = SingleInstance::claim(socketPath);
        ASSERT_FALSE(later.has_value());
        EXPECT_EQ(later.error().kind, SingleInstance::ClaimError::Kind::alreadyRunning);
    }

    first->reset();
    EXPECT_TRUE(SingleInstance::claim(socketPath).has_value());
}

// A later start hands over its request and learns that it arrived; the running instance keeps listening.
TEST_F(SingleInstanceTest, ALaterStartsRequestReachesTheRunningInstanceWhichAcknowledgesIt) {
    auto first = SingleInstance::claim(socketPath);
    ASSERT_TRUE(first.has_value()) << first.error().message.toStdString();
    QSignalSpy received(first->get(), &SingleInstance::requestReceived);

    for (const QString& request : {QStringLiteral("toggle"), QStringLiteral("hide")}) {
        const std::expected<void, QString> sent = sendBeside(socketPath, request);
        ASSERT_EQ(received.size(), 1) << request.toStdString();
        EXPECT_TRUE(sent.has_value()) << sent.error().toStdString();
        EXPECT_EQ(received.takeFirst().constFirst().toString(), request);
    }
}

// The first instance busy (its event loop does not run) while its socket's queue of waiting connections
// is full: a later start must still find it running and never take its place.
TEST_F(SingleInstanceTest, ABusyInstanceWithAFullQueueIsStillTheOneThatRuns) {
    auto first = SingleInstance::claim(socketPath);
    ASSERT_TRUE(first.has_value()) << first.error().message.toStdString();
    testing::IdleConnections waiting(socketPath);
    while (waiting.size() < 1000 && waiting.add(testing::IdleConnections::Wait::never)) {
    }
    ASSERT_LT(waiting.size(), 1000U) << "the queue never filled";

    const auto later = SingleInstance::claim(socketPath);
    ASSERT_FALSE(later.has_value());
    EXPECT_EQ(later.error().kind, SingleInstance::ClaimError::Kind::alreadyRunning);
    // Asked from where it cannot be served, the request fails with the reason instead of waiting for ever.
    const std::expected<void, QString> unanswered = SingleInstance::send(socketPath, QStringLiteral("show"));
    ASSERT_FALSE(unanswered.has_value());
    EXPECT_EQ(unanswered.error(), QStringLiteral("it did not answer"));
}

// Connections that never send anything are let go after a short while, and however many there are, the
// instance keeps listening and serving requests.
TEST_F(SingleInstanceTest, IdleConnectionsAreDroppedAndACrowdOfThemLeavesTheInstanceListening) {
    auto first = SingleInstance::claim(socketPath);
    ASSERT_TRUE(first.has_value()) << first.error().message.toStdString();
    QSignalSpy received(first->get(), &SingleInstance::requestReceived);
    // The crowd's ends on both sides would use up this process's descriptors if the instance held them
    // all, as a larger crowd would use up the descriptors of a real instance.
    constexpr std::size_t crowd = 150;
    const qsizetype openNow = QDir(QStringLiteral("/proc/self/fd"))
                                  .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                                  .size();
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit saved = limit;
    limit.rlim_cur = rlim_t(openNow) + crowd + crowd / 2;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    testing::IdleConnections idle(socketPath);
    for (std::size_t index = 0; index < crowd; ++index) {
        idle.add(testing::IdleConnections::Wait::never);
        QCoreApplication::processEvents();
    }
    const std::size_t connected = idle.size();
    const std::expected<void, QString> sent = sendBeside(socketPath, QStringLiteral("toggle"));
    const bool allDropped = QTest::qWaitFor([&] { return idle.allClosedByTheListener(); }, 30000);
    idle.closeAll();
    // Checked once the test has its descriptors back, which reporting a failure needs.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(connected, crowd);
    EXPECT_TRUE(sent.has_value()) << sent.error().toStdString();
    EXPECT_EQ(received.size(), 1);
    EXPECT_TRUE(allDropped);
}

TEST_F(SingleInstanceTest, WithoutARunningInstanceNothingIsSentAndAnOverlongLineIsNoRequest) {
    EXPECT_FALSE(SingleInstance::send(socketPath, QStringLiteral("show")).has_value());

    auto first = SingleInstance::claim(socketPath);
    ASSERT_TRUE(first.has_value()) << first.error().message.toStdString();
    QSignalSpy received(first->get(), &SingleInstance::requestReceived);
    const testing::CapturedLog log;
    QLocalSocket peer;
    peer.connectToServer(socketPath);
    ASSERT_TRUE(peer.waitForConnected(1000));
    peer.write(QByteArray(4096, 'x'));
    peer.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 10000));
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(log.warnings("vorla.instance").size(), 1);
}

TEST_F(SingleInstanceTest, ASocketThatCannotListenIsReportedAndLogged) {
    // Longer than a local socket's address may be, while the lock file beside it is an ordinary file.
    const QString tooLong = folder.filePath(QString(120, u'v'));
    const testing::CapturedLog log;
    const auto claim = SingleInstance::claim(tooLong);
    ASSERT_FALSE(claim.has_value());
    EXPECT_EQ(claim.error().kind, SingleInstance::ClaimError::Kind::unavailable);
    EXPECT_EQ(log.warnings("vorla.instance").size(), 1);
}

TEST_F(SingleInstanceTest, ASocketLeftByAnInstanceThatDiedIsTakenOver) {
    // A bound socket closed without unlinking, as a killed process leaves it.
    const QByteArray path = socketPath.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(descriptor);
    ASSERT_TRUE(QFile::exists(socketPath));

    const auto claim = SingleInstance::claim(socketPath);
    ASSERT_TRUE(claim.has_value()) << claim.error().message.toStdString();
    EXPECT_FALSE(SingleInstance::claim(socketPath).has_value());
}

TEST_F(SingleInstanceTest, AnUnusableFolderIsReportedNotMistakenForARunningInstance) {
    const auto claim =
        SingleInstance::claim(folder.filePath(QStringLiteral("missing/app.vorla.Vorla.instance")));
    ASSERT_FALSE(claim.has_value());
    EXPECT_EQ(claim.error().kind, SingleInstance::ClaimError::Kind::unavailable);
    // Nothing holds the lock: the message must say what did go wrong.
    EXPECT_EQ(claim.error().message,
              QStringLiteral("the lock file %1 could not be opened (No such file or directory)")
                  .arg(folder.filePath(QStringLiteral("missing/app.vorla.Vorla.instance.lock"))));
}

// Runs without a runtime folder, with folders of the test's own standing in for the user's cache folder
// and for /tmp.
class SingleInstanceFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary.isValid() && home.isValid());
        // The shared temporary folder is open to all with the sticky bit, as /tmp is.
        ASSERT_EQ(chmod(QFile::encodeName(temporary.path()).constData(), 01777), 0);
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("cache"))));
    }

    void TearDown() override {
        restore("XDG_RUNTIME_DIR", runtime);
        restore("TMPDIR", tmp);
        restore("XDG_CACHE_HOME", cache);
    }

    static void restore(const char* name, const std::optional<QByteArray>& value) {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }

    static std::optional<QByteArray> saved(const char* name) {
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }

    static mode_t modeOf(const QString& path) {
        struct stat status {};
        lstat(QFile::encodeName(path).constData(), &status);
        return status.st_mode;
    }

    QString fallbackFolder() const { return home.filePath(QStringLiteral("cache/app.vorla.Vorla")); }

    const std::optional<QByteArray> runtime = saved("XDG_RUNTIME_DIR");
    const std::optional<QByteArray> tmp = saved("TMPDIR");
    const std::optional<QByteArray> cache = saved("XDG_CACHE_HOME");
    QTemporaryDir temporary;
    QTemporaryDir home;
};

TEST_F(SingleInstanceFallbackTest, MakesAFolderOnlyTheUserCanEnterAndClaimsInIt) {
    const auto path = SingleInstance::defaultSocketPath();
    ASSERT_TRUE(path.has_value()) << path.error().message.toStdString();
    EXPECT_EQ(QFileInfo(*path).absolutePath(), fallbackFolder());
    EXPECT_EQ(modeOf(fallbackFolder()) & 07777, S_IRWXU);

    // A later start finds the same folder, now its own, and the instance of the first.
    auto first = SingleInstance::claim(*path);
    ASSERT_TRUE(first.has_value()) << first.error().message.toStdString();
    const auto again = SingleInstance::defaultSocketPath();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *path);
    const auto later = SingleInstance::claim(*again);
    ASSERT_FALSE(later.has_value());
    EXPECT_EQ(later.error().kind, SingleInstance::ClaimError::Kind::alreadyRunning);
}

// Anyone can make a folder in /tmp first, under any name: nothing there may keep Vorla from starting.
TEST_F(SingleInstanceFallbackTest, AFolderPlantedInTheSharedTemporaryFolderChangesNothing) {
    const QString planted = temporary.filePath(QStringLiteral("vorla-") + QString::number(geteuid()));
    ASSERT_TRUE(QDir().mkdir(planted));
    ASSERT_EQ(chmod(QFile::encodeName(planted).constData(), 0777), 0);
    const auto path = SingleInstance::defaultSocketPath();
    ASSERT_TRUE(path.has_value()) << path.error().message.toStdString();
    EXPECT_EQ(QFileInfo(*path).absolutePath(), fallbackFolder());
    EXPECT_TRUE(SingleInstance::claim(*path).has_value());
    EXPECT_TRUE(QDir(planted).isEmpty());
}

TEST_F(SingleInstanceFallbackTest, AFolderPlantedInItsPlaceIsRefusedWithTheReason) {
    QTemporaryDir elsewhere;
    struct Case {
        const char* name;
        std::function<void(const QString&)> plant;
        const char* message;
    };
    const Case cases[] = {
        {"open folder",
         [](const QString& path) {
             QDir().mkdir(path);
             chmod(QFile::encodeName(path).constData(), 0777);
         },
         "the folder %1 is open to other users"},
        {"link to a private folder", [&](const QString& path) { QFile::link(elsewhere.path(), path); },
         "%1 is not a folder"},
        {"file", [](const QString& path) { QFile(path).open(QIODevice::WriteOnly); }, "%1 is not a folder"},
    };
    for (const Case& testCase : cases) {
        const QString planted = fallbackFolder();
        testCase.plant(planted);
        const mode_t plantedMode = modeOf(planted);
        const auto path = SingleInstance::defaultSocketPath();
        ASSERT_FALSE(path.has_value()) << testCase.name;
        EXPECT_EQ(path.error().kind, SingleInstance::ClaimError::Kind::unavailable);
        EXPECT_EQ(path.error().message, QString::fromUtf8(testCase.message).arg(planted)) << testCase.name;
        // What was planted is left as it was.
        EXPECT_EQ(modeOf(planted), plantedMode) << testCase.name;
        QFile::remove(planted);
        QDir().rmdir(planted);
    }
}

TEST_F(SingleInstanceFallbackTest, AFolderOfAnotherUserIsRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only an administrator can plant a folder that belongs to someone else";
    }
    const QString planted = fallbackFolder();
    ASSERT_TRUE(QDir().mkdir(planted));
    ASSERT_EQ(chmod(QFile::encodeName(planted).constData(), 0700), 0);
    ASSERT_EQ(chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
    const auto path = SingleInstance::defaultSocketPath();
    ASSERT_FALSE(path.has_value());
    EXPECT_EQ(path.error().message, QStringLiteral("the folder %1 belongs to another user").arg(planted));
}

} // namespace
} // namespace vorla
