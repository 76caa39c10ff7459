/*
 * Checks how a notification ledger is kept in an SQLite file: what a save writes, what survives a
 * failed write or an unreadable file, and how a ledger held in the preferences moves over. A save
 * may still be under way when the call returns, so the tests call waitForSaves before they look at
 * the file, and its result tells whether the writes succeeded. Results are read through a second
 * store on the same path, so they come from the disk and not from the memory of the store being
 * tested.
 */
#include "Features/Notifications/ThreadNotificationLedgerStore.h"

#include "Features/Settings/InMemoryUserDefaults.h"
#include "Features/Settings/JsonFileUserDefaults.h"
#include "Foundation/Sqlite/SqliteConnection.h"
#include "Foundation/Uuid.h"
#include "support/CapturedLog.h"
#include "support/TestThreads.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

using Ledger = ThreadNotificationLedger;

// The two requests differ in all their fields: one event and a fractional delivery against two
// events and a catch-up flag. A column that is dropped or swapped then shows up in the comparison.
Ledger sampleLedger() {
    Ledger ledger;
    ledger.consumedEventIDs = {QStringLiteral("stale-A-1"), QStringLiteral("deadline-B-day-2025-4-9")};
    ledger.scheduled.insert(QStringLiteral("vorla.attention.deadline-C-time-1"),
                            {.eventIDs = {QStringLiteral("deadline-C-time-1")},
                             .delivery = Date(765'000'000.123456789),
                             .isCatchUp = false});
    ledger.scheduled.insert(QStringLiteral("vorla.attention.stale-D-2"),
                            {.eventIDs = {QStringLiteral("stale-D-2"), QStringLiteral("stale-E-3")},
                             .delivery = Date(765'000'001),
                             .isCatchUp = true});
    return ledger;
}

class ThreadNotificationLedgerStoreTest : public ::testing::Test {
protected:
    // The "data" folder does not exist at the start of a test. The store has to create it, and
    // tests that put something at this path first create the folder themselves.
    QString path() const { return m_folder.filePath(QStringLiteral("data/notification-ledger.sqlite")); }

    // Leaves the store under test open and reads through another one, so it shows just what has
    // been written. Call it after waitForSaves, or it may read an older state.
    Ledger reopened() const { return ThreadNotificationLedgerStore(path()).loaded(); }

    // Runs SQL on the file behind the store's back.
    void change(const QByteArray& sql) const {
        // A failed ASSERT in a helper leaves the helper alone, not the calling test, which runs on
        // with the file unchanged but is still reported as failed.
        auto connection = SqliteConnection::openFile(path());
        ASSERT_TRUE(connection);
        ASSERT_TRUE((*connection)->execute(sql));
    }

private:
    QTemporaryDir m_folder;
};

// Each round opens a new store on the file the last round left. Going from the sample to the later
// ledger takes rows inserted, changed and deleted, and the empty ledger at the end has to clear
// both kinds of row.
TEST_F(ThreadNotificationLedgerStoreTest, KeepsEachSavedLedgerAcrossOpenings) {
    Ledger later = sampleLedger();
    later.consumedEventIDs.remove(QStringLiteral("stale-A-1"));
    later.consumedEventIDs.insert(QStringLiteral("stale-D-2"));
    later.scheduled.remove(QStringLiteral("vorla.attention.stale-D-2"));
    later.scheduled[QStringLiteral("vorla.attention.deadline-C-time-1")].delivery = Date(765'000'060.5);

    for (const Ledger& saved : {sampleLedger(), later, Ledger{}}) {
        ThreadNotificationLedgerStore store(path());
        store.save(saved);
        ASSERT_TRUE(store.waitForSaves());
        EXPECT_EQ(reopened(), saved);
    }
}

// A row taken away behind the store's back shows which rows a save writes.
TEST_F(ThreadNotificationLedgerStoreTest, ASaveWritesOnlyTheRowsThatChanged) {
    ThreadNotificationLedgerStore store(path());
    Ledger ledger = sampleLedger();
    store.save(ledger);
    ASSERT_TRUE(store.waitForSaves());
    // The store is not told of this, so it still takes both rows as written.
    change("DELETE FROM consumedEvents WHERE id = 'stale-A-1';"
           "DELETE FROM scheduledRequests WHERE id = 'vorla.attention.stale-D-2'");

    // Saving an equal ledger must write nothing, or the two deleted rows would come back. The next
    // save may touch just the new event and the moved delivery.
    store.save(ledger);
    ledger.consumedEventIDs.insert(QStringLiteral("stale-F-4"));
    ledger.scheduled[QStringLiteral("vorla.attention.deadline-C-time-1")].delivery = Date(765'000'120);
    store.save(ledger);
    ASSERT_TRUE(store.waitForSaves());

    Ledger expected = ledger;
    expected.consumedEventIDs.remove(QStringLiteral("stale-A-1"));
    expected.scheduled.remove(QStringLiteral("vorla.attention.stale-D-2"));
    EXPECT_EQ(reopened(), expected);
}

TEST_F(ThreadNotificationLedgerStoreTest, AFailedWriteIsLoggedAndItsChangesGoWithTheNextWrite) {
    // The capture has to exist before the store does, so that no warning is missed.
    CapturedLog log;
    ThreadNotificationLedgerStore store(path());
    // The store has created its tables by the time it is constructed, otherwise this statement
    // would fail.
    change("DROP TABLE consumedEvents");
    store.save(sampleLedger());
    EXPECT_FALSE(store.waitForSaves());
    EXPECT_EQ(log.warnings("vorla.notifications").size(), 1);

    change("CREATE TABLE consumedEvents (id TEXT PRIMARY KEY NOT NULL) STRICT, WITHOUT ROWID");
    // Adds one event to what was saved before. If the store took the failed rows as written, this
    // save would bring "stale-F-4" alone and the reopened ledger would lack the two older events.
    Ledger next = sampleLedger();
    next.consumedEventIDs.insert(QStringLiteral("stale-F-4"));
    store.save(next);
    ASSERT_TRUE(store.waitForSaves());
    EXPECT_EQ(reopened(), next);
}

// The told events of a deleted thread would be kept for good; a save still waiting is not lost to the
// forgetting, and the next saves neither write the forgotten rows again nor fail on them.
TEST_F(ThreadNotificationLedgerStoreTest, ForgetsTheToldEventsOfThreadsThatAreGone) {
    const QString kept = uuid::upperText(fixedID(1));
    const QString gone = uuid::upperText(fixedID(2));
    Ledger ledger;
    // The thread id sits in the middle of both kinds of identifier. The last entry holds no thread
    // id at all and has to stay, since it cannot belong to a deleted thread.
    ledger.consumedEventIDs = {u"stale-"_s + kept + u"-"_s + uuid::upperText(fixedID(11)),
                               u"deadline-"_s + kept + u"-day-2025-4-9"_s,
                               u"stale-"_s + gone + u"-"_s + uuid::upperText(fixedID(12)),
                               u"deadline-"_s + gone + u"-time-4"_s, u"an event of another kind"_s};
    Ledger expected = ledger;
    expected.consumedEventIDs.remove(u"stale-"_s + gone + u"-"_s + uuid::upperText(fixedID(12)));
    expected.consumedEventIDs.remove(u"deadline-"_s + gone + u"-time-4"_s);
    {
        ThreadNotificationLedgerStore store(path());
        store.save(ledger);
        // Called without waiting for the save, so the forgetting has to act on rows that may not
        // be in the file yet. Thread 3 has no events, which must do no harm.
        store.forgetThreadsOtherThan({fixedID(1), fixedID(3)});
        ASSERT_TRUE(store.waitForSaves());
        EXPECT_EQ(reopened(), expected);

        // The caller's ledger still lists the two events of the gone thread, as it would in use.
        // The save is expected to add the new event and leave those two out.
        ledger.consumedEventIDs.insert(u"deadline-"_s + kept + u"-time-5"_s);
        expected.consumedEventIDs.insert(u"deadline-"_s + kept + u"-time-5"_s);
        store.save(ledger);
        ASSERT_TRUE(store.waitForSaves());
    }
    EXPECT_EQ(reopened(), expected);
}

TEST_F(ThreadNotificationLedgerStoreTest, ADatabaseThatCannotBeReadIsLeftAloneAndTheLedgerKeptInMemory) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    {
        // 4096 bytes of one letter do not begin with the header of an SQLite file, so the file
        // exists and can be opened but is no database.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    CapturedLog log;
    ThreadNotificationLedgerStore store(path());
    EXPECT_EQ(store.loaded(), Ledger{});
    store.save(sampleLedger());
    // Saves count as successful although the file is not touched, and they add no warning to the
    // one for the unreadable file.
    EXPECT_TRUE(store.waitForSaves());
    EXPECT_EQ(log.warnings("vorla.notifications").size(), 1);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));
}

// Earlier versions kept the ledger in the preferences, where rewriting it slowed every pass.
TEST_F(ThreadNotificationLedgerStoreTest, ALedgerInThePreferencesIsMovedOverOnce) {
    const QString key = ThreadNotificationLedgerStore::formerDefaultsKey();
    Ledger inDatabase;
    inDatabase.consumedEventIDs = {QStringLiteral("stale-Z-9")};
    // The former value can be bytes, a string or absent. Only bytes that parse as a ledger may win
    // over what the database holds.
    const struct {
        const char* name;
        std::optional<UserDefaults::Value> former;
        Ledger loaded;
    } cases[] = {
        {"a readable ledger replaces the database's", sampleLedger().toJson(), sampleLedger()},
        {"unreadable data is dropped", QByteArray("{not json"), inDatabase},
        {"data of another kind is dropped", QStringLiteral("text"), inDatabase},
        {"nothing there leaves the database's", std::nullopt, inDatabase},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh database holding the same small ledger. The block closes
        // that store before the one with the preferences opens the file.
        QFile::remove(path());
        {
            ThreadNotificationLedgerStore store(path());
            store.save(inDatabase);
            ASSERT_TRUE(store.waitForSaves());
        }
        InMemoryUserDefaults defaults;
        defaults.set(QStringLiteral("volume"), 0.5);
        if (c.former) {
            defaults.set(key, *c.former);
        }
        EXPECT_EQ(ThreadNotificationLedgerStore(path(), &defaults).loaded(), c.loaded) << c.name;
        // The key goes away even when its data was unusable, so the next start does not meet it
        // again.
        EXPECT_FALSE(defaults.object(key)) << c.name;
        EXPECT_EQ(defaults.object(QStringLiteral("volume")), UserDefaults::Value(0.5)) << c.name;
        // Reads without the preferences, which shows that the moved ledger has reached the
        // database.
        EXPECT_EQ(reopened(), c.loaded) << c.name;
    }
}

TEST_F(ThreadNotificationLedgerStoreTest, ALedgerInThePreferencesStaysThereWhileTheDatabaseCannotTakeIt) {
    ASSERT_TRUE(QDir().mkpath(path())); // a folder where the database should be
    InMemoryUserDefaults defaults;
    const QByteArray former = sampleLedger().toJson();
    defaults.set(ThreadNotificationLedgerStore::formerDefaultsKey(), former);
    CapturedLog log;
    // The ledger is still handed out from the preferences, so events already told are not told
    // again. The key may go once the database holds the data, and here it never does.
    EXPECT_EQ(ThreadNotificationLedgerStore(path(), &defaults).loaded(), sampleLedger());
    EXPECT_EQ(defaults.data(ThreadNotificationLedgerStore::formerDefaultsKey()), former);
}

// A large store's ledger made the preferences file several megabytes: it must still be read, so that the
// ledger can leave it and the other preferences stay.
TEST_F(ThreadNotificationLedgerStoreTest, ALargeLedgerLeavesThePreferencesFileWithEverythingElseKept) {
    Ledger large;
    // An identifier is 52 characters long, so 120,000 of them come to over 6 MB before quotes,
    // commas and the encoding of the preferences file.
    for (int index = 0; index < 120'000; ++index) {
        large.consumedEventIDs.insert(
            QStringLiteral("stale-%1-765000000").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    }
    const QString preferencesPath = QFileInfo(path()).absolutePath() + QStringLiteral("/preferences.json");
    {
        JsonFileUserDefaults written(preferencesPath);
        written.set(QStringLiteral("soundFeedbackVolume"), 0.25);
        written.set(ThreadNotificationLedgerStore::formerDefaultsKey(), large.toJson());
    }
    // Without this check a smaller encoding could bring the file under 8 MiB, and the test would
    // pass without reading a large one.
    ASSERT_GT(QFileInfo(preferencesPath).size(), 8 * 1024 * 1024);

    JsonFileUserDefaults preferences(preferencesPath);
    EXPECT_EQ(ThreadNotificationLedgerStore(path(), &preferences).loaded(), large);
    EXPECT_EQ(reopened(), large);
    // Reads the file again while the first object is still alive, so the removal must already be
    // on disk.
    const JsonFileUserDefaults reread(preferencesPath);
    EXPECT_EQ(reread.object(QStringLiteral("soundFeedbackVolume")), UserDefaults::Value(0.25));
    EXPECT_FALSE(reread.object(ThreadNotificationLedgerStore::formerDefaultsKey()));
    EXPECT_LT(QFileInfo(preferencesPath).size(), 1024);
}

TEST(ThreadNotificationLedgerStorePathTest, LivesBesideTheThreads) {
    EXPECT_EQ(ThreadNotificationLedgerStore::filePath(QStringLiteral("/data/app")),
              QStringLiteral("/data/app/notification-ledger.sqlite"));
}

} // namespace
} // namespace vorla::testing
