#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadSnapshot.h"
#include "Foundation/Sqlite/SqliteTransaction.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <random>

namespace vorla {
namespace {

// A writer killed with SIGKILL at any moment leaves a database that opens, passes the integrity check and
// holds every save the writer reported as committed.
TEST(ThreadDatabaseCrash, KilledWriterLosesNoCommittedSave) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("threads.sqlite"));
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delay(0, 120);
    qint64 lastCommitted = 0;

    for (int round = 0; round < 10; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(VORLA_THREAD_CRASH_WRITER), {path});
        ASSERT_TRUE(writer.waitForStarted());
        // Wait for the first save of this round, so that every round makes progress, then let it run on.
        ASSERT_TRUE(writer.waitForReadyRead(30000)) << writer.readAllStandardError().toStdString();
        QThread::msleep(static_cast<unsigned long>(delay(random)));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(30000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << writer.readAllStandardError().toStdString();

        const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            if (!line.isEmpty()) {
                lastCommitted = std::max(lastCommitted, line.toLongLong());
            }
        }

        auto database = ThreadDatabase::open(path);
        ASSERT_TRUE(database) << database.error().message.toStdString();
        auto check = (*database)->statement("PRAGMA integrity_check");
        ASSERT_EQ((*check)->step(), true);
        EXPECT_EQ((*check)->text(0), u"ok");
        const auto snapshot = inWriteTransaction(**database, ThreadSnapshot::fetch);
        ASSERT_TRUE(snapshot) << snapshot.error().message.toStdString();
        ASSERT_GE(snapshot->threads.size(), lastCommitted) << "round " << round;
        for (qsizetype index = 0; index < snapshot->threads.size(); ++index) {
            ASSERT_EQ(snapshot->threads[index].title, QStringLiteral("Step %1").arg(index + 1));
        }
        EXPECT_EQ(snapshot->threads[0].timeline.size(), snapshot->threads.size());
    }
    EXPECT_GT(lastCommitted, 10);
}

} // namespace
} // namespace vorla
