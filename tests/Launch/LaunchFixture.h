/*
 * Gives a test a temporary home and runs the executable in it as a child process. SetUp prepares
 * the environment, start launches a process with the one it is passed, and TearDown kills those
 * still running.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vorla {

// The upper bound of a single wait, 30 seconds; a wait ends as soon as its condition holds.
inline constexpr int timeoutMilliseconds = 30000;

// Starts the real executable as a user with an empty home of its own would.
class LaunchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        QDir(home.path()).mkpath(QStringLiteral("run"));
        // A runtime directory must be open to its owner alone, so this comes before any process is
        // given it.
        QFile::setPermissions(home.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment = QProcessEnvironment::systemEnvironment();
        // The test's main sets this for its own process; removed, it does not dictate the platform
        // of the executable.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    }

    void TearDown() override {
        for (auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    // Returns without waiting for the process to be up. The reference survives later starts,
    // because the vector moves only the pointers.
    QProcess& start(const QProcessEnvironment& env, const QStringList& arguments = {}) {
        auto& process = processes.emplace_back(std::make_unique<QProcess>());
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(VORLA_EXECUTABLE), arguments);
        return *process;
    }

    static bool hasDisplay() { return QGuiApplication::platformName() == u"xcb"; }

    // Where the app started with VORLA_TEST_STATE_SOCKET set to it tells what its overlay shows
    // (OverlayState).
    QString stateSocket() const { return home.filePath(QStringLiteral("run/overlay-state")); }

    // The process ending also stops the wait, so the result may lack the text; callers have to
    // check for it. A timeout gives an empty string.
    static QString waitForErrorLine(QProcess& process, const QString& text) {
        QString output;
        const bool seen = QTest::qWaitFor(
            [&] {
                // Reading drains the buffer, so the pieces are joined: text that arrives in two
                // parts is still found.
                output += QString::fromUtf8(process.readAllStandardError());
                return output.contains(text) || process.state() == QProcess::NotRunning;
            },
            timeoutMilliseconds);
        return seen ? output : QString();
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
    // Declared after home, so it is destroyed before the directory is removed.
    std::vector<std::unique_ptr<QProcess>> processes;
};

} // namespace vorla
