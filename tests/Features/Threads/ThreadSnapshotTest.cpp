/*
 * Checks how thread snapshots are written to SQLite and read back. A save compares a newer
 * snapshot with the older one that the database holds and writes the differences, so most tests
 * store a starting point, change a copy, and compare the statements run with an expected list
 * before loading the result again. The fixture opens a database for each test and logs its
 * statements by kind and table. Further tests cover snapshots that must be refused before anything
 * is written, a failure halfway through, and rows put in by hand that loading has to tidy, sort or
 * reject.
 */
#include "Features/Threads/ThreadSnapshot.h"

#include "Features/Threads/ThreadDatabase.h"
#include "Foundation/Sqlite/SqliteTransaction.h"
#include "support/TestThreads.h"

#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <tuple>

namespace vorla {
namespace {

using testing::fixedID;
using testing::update;
using testing::workThread;

// The single event takes id * 100, so thread 10 owns event 1000, clear of the ids 500 to 502 that
// tests append. It is there because a thread with an empty timeline is not valid and could not be
// saved.
WorkThread thread(int id, const QString& title, QList<QUuid> tagIDs = {}) {
    WorkThread thread = workThread(fixedID(id), title,
                                   {update(fixedID(id * 100), Date(10), QStringLiteral("Started ") + title)});
    thread.tagIDs = std::move(tagIDs);
    return thread;
}

// Names each statement a save runs by its kind and table, e.g. "upsert tags" or "delete places of thread".
QString kindOf(std::string_view sql) {
    const QString text = QString::fromUtf8(sql.data(), qsizetype(sql.size()));
    // Takes the text between the first two double quotes, which works as long as the table is the
    // first quoted name in the statement.
    const QString table = text.section(u'"', 1, 1);
    if (text.startsWith(u"INSERT")) {
        return (text.contains(u"ON CONFLICT") ? u"upsert "_qs : u"insert "_qs) + table;
    }
    if (text.startsWith(u"DELETE")) {
        // Tells the removal of all rows belonging to a thread from the removal of rows by another
        // condition, such as a single event.
        return u"delete "_qs + table + (text.contains(u"\"threadID\" = ?") ? u" of thread"_qs : QString());
    }
    // Any other statement is kept in full, so an unexpected one shows up in a failing comparison.
    return text;
}

// Holds the database and a log of the statements run on it. The log keeps growing until it is
// cleared, and fetch() does not clear it, so a test that reads the log must clear it just before
// the work it measures, as save() does.
class ThreadSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_database = *ThreadDatabase::open(std::nullopt);
        m_database->setTraceHandler([this](std::string_view sql) {
            // Transaction borders are left out so that a save with nothing to write gives an empty
            // list.
            if (sql != "BEGIN IMMEDIATE" && sql != "COMMIT" && sql != "ROLLBACK") {
                m_statements.append(kindOf(sql));
            }
        });
    }

    // Saves `newer` over `older` in one transaction and returns the statements it ran.
    QStringList save(const ThreadSnapshot& newer, const ThreadSnapshot& older) {
        m_statements.clear();
        // `older` has to equal what the database holds at this moment, because rows that are the
        // same in both snapshots are not written.
        const auto saved = inWriteTransaction(
            *m_database, [&](SqliteConnection& connection) { return newer.save(older, connection); });
        // The message is evaluated only when the check fails, so error() is not read from a
        // successful result.
        EXPECT_TRUE(saved.has_value()) << saved.error().message.toStdString();
        return m_statements;
    }

    ThreadSnapshot fetch() {
        auto snapshot = inWriteTransaction(*m_database, ThreadSnapshot::fetch);
        EXPECT_TRUE(snapshot.has_value()) << snapshot.error().message.toStdString();
        // A failed load is reported above and then stands in as an empty snapshot, so the test can
        // go on without reading a value that is not there.
        return snapshot.value_or(ThreadSnapshot{});
    }

    // Three tags and three threads, the first two tagged; saved as the starting point.
    ThreadSnapshot stored() {
        ThreadSnapshot snapshot;
        // "later" is linked to no thread, so a test can drop that tag without leaving a broken
        // link.
        snapshot.tags = {{fixedID(1), u"work"_qs}, {fixedID(2), u"home"_qs}, {fixedID(3), u"later"_qs}};
        snapshot.threads = {thread(10, u"First"_qs, {fixedID(1), fixedID(2)}),
                            thread(11, u"Second"_qs, {fixedID(2)}), thread(12, u"Third"_qs)};
        // Saving over an empty snapshot writes the whole content. Tags, threads and events are
        // upserted and links and Places replaced, so a second call on the same database repeats
        // the rows instead of failing on duplicates.
        save(snapshot, {});
        return snapshot;
    }

    std::shared_ptr<SqliteConnection> m_database;
    QStringList m_statements;
};

TEST_F(ThreadSnapshotTest, EmptyDatabaseLoadsEmpty) {
    EXPECT_EQ(fetch(), ThreadSnapshot{});
}

TEST_F(ThreadSnapshotTest, SeedIsWrittenInDependencyOrderAndLoadsBackEqual) {
    ThreadSnapshot seed;
    seed.tags = {{fixedID(1), u"work"_qs}, {fixedID(2), u"home"_qs}};
    WorkThread first = thread(10, u"Plan"_qs, {fixedID(2)});
    first.reminder = ThreadReminder::day(2025, 3, 7);
    first.snoozedUntil = Date(1234.5);
    // The second Place carries id 11, which no thread in this seed has, and it must still load
    // back unchanged.
    first.references = {
        ThreadReference(fixedID(20), u"Spec"_qs, u"https://example.com/a"_qs, PlaceIcon::document,
                        std::nullopt, Date(99.25)),
        ThreadReference(fixedID(21), u"Other"_qs, std::nullopt, std::nullopt, fixedID(11), Date(100))};
    seed.threads = {first};

    // Tags and threads go first because the link rows refer to both, and Places and events belong
    // to a thread. The deletes run even for a new thread, since links and Places are cleared
    // before they are inserted again.
    EXPECT_EQ(save(seed, {}), (QStringList{u"upsert tags"_qs, u"upsert tags"_qs, u"upsert threads"_qs,
                                           u"delete threadTags of thread"_qs, u"insert threadTags"_qs,
                                           u"delete places of thread"_qs, u"insert places"_qs,
                                           u"insert places"_qs, u"upsert events"_qs}));
    EXPECT_EQ(fetch(), seed);
}

TEST_F(ThreadSnapshotTest, EveryKindOfValueRoundTrips) {
    ThreadSnapshot snapshot;
    // The empty title is deliberate: it has to survive the round trip like any other value.
    WorkThread withTime = thread(10, QString());
    withTime.reminder = ThreadReminder::time(Date(-5.125));
    const QList<ThreadReference> places{ThreadReference(fixedID(30), u"Ticket"_qs, u"ABC-1"_qs,
                                                        PlaceIcon::checklist, fixedID(11), Date(7.5))};
    // The events cover previous Places that are absent, empty and filled, as well as a resolution
    // and both turns. Absent and empty must stay distinct after loading.
    withTime.timeline = {
        update(fixedID(100), Date(1), u"Start"_qs),
        update(fixedID(101), Date(2), u"Empty before"_qs, ThreadTurn::mine, QList<ThreadReference>{}),
        update(fixedID(102), Date(3), u"Replaced"_qs, ThreadTurn::mine, places),
        {ThreadEvent::Resolved{fixedID(103), Date(4)}},
        {ThreadEvent::Update{fixedID(104), Date(5), u"Again"_qs, ThreadTurn::theirs, std::nullopt}}};
    snapshot.threads = {withTime, thread(11, u"Other"_qs)};
    save(snapshot, {});
    EXPECT_EQ(fetch(), snapshot);

    // Sorting by position first puts the opening events of both threads at indexes 0 and 1. The
    // remaining four events of thread 10 follow, so the empty list lands at index 2 and the filled
    // one at 3. quote() writes NULL as a word and a blob as hex, which keeps the two apart.
    auto stored = m_database->statement("SELECT quote(previousPlaces) FROM events ORDER BY position, id");
    QStringList blobs;
    while ((*stored)->step() == true) {
        blobs.append((*stored)->text(0));
    }
    // An empty list of previous Places is an empty JSON array ("[]" is 5B5D), absent ones are NULL.
    ASSERT_EQ(blobs.size(), 6);
    EXPECT_EQ(blobs.mid(0, 3), (QStringList{u"NULL"_qs, u"NULL"_qs, u"X'5B5D'"_qs}));
    EXPECT_TRUE(blobs[3].startsWith(u"X'5B7B22")); // [{" : a JSON array of objects
    EXPECT_EQ(blobs.mid(4), (QStringList{u"NULL"_qs, u"NULL"_qs}));
}

TEST_F(ThreadSnapshotTest, UnchangedSnapshotRunsNoStatement) {
    const ThreadSnapshot older = stored();
    EXPECT_EQ(save(older, older), QStringList());
    // Equal values that share no storage with the older ones are recognised too.
    EXPECT_EQ(save(fetch(), older), QStringList());
}

TEST_F(ThreadSnapshotTest, CanonicallyEquivalentTitleWritesNothing) {
    ThreadSnapshot older;
    older.threads = {thread(10, u"Caf\u00e9"_qs)};
    save(older, {});
    ThreadSnapshot newer = older;
    // The older title has é as one code point, this one as e plus a combining accent. Unicode
    // treats them as the same text, so the save must not see a change.
    newer.threads.mutableAt(0).title = u"Cafe\u0301"_qs;
    EXPECT_EQ(save(newer, older), QStringList());
}

TEST_F(ThreadSnapshotTest, DeletingTheFirstThreadRewritesOnlyTheMovedRows) {
    ThreadSnapshot older;
    older.threads = {thread(10, u"A"_qs), thread(11, u"B"_qs), thread(12, u"C"_qs)};
    save(older, {});
    ThreadSnapshot newer = older;
    newer.threads.removeAt(0);
    // B moves from position 1 to 0 and C from 2 to 1, which costs one upsert each. Their events do
    // not depend on the thread's position and stay untouched.
    EXPECT_EQ(save(newer, older),
              (QStringList{u"delete threads"_qs, u"upsert threads"_qs, u"upsert threads"_qs}));
    EXPECT_EQ(fetch(), newer);
    // The cascade took the deleted thread's event with it.
    auto events = m_database->statement("SELECT count(*) FROM events");
    (void)(*events)->step();
    EXPECT_EQ((*events)->int64(0), 2);
}

TEST_F(ThreadSnapshotTest, AppendingAnUpdateWritesOnlyThatEvent) {
    const ThreadSnapshot older = stored();
    ThreadSnapshot newer = older;
    // The last argument records the Places the thread had before this update. Here that is an
    // empty list, which must come back as empty and not as absent.
    newer.threads.mutableAt(1).timeline.append(
        update(fixedID(500), Date(20), u"Next step"_qs, ThreadTurn::mine, newer.threads[1].references));
    // The thread's own row and its earlier event are unchanged, so neither is written again.
    EXPECT_EQ(save(newer, older), QStringList{u"upsert events"_qs});
    EXPECT_EQ(fetch(), newer);
}

TEST_F(ThreadSnapshotTest, EditingAnEarlierUpdateWritesOnlyThatEvent) {
    ThreadSnapshot older = stored();
    older.threads.mutableAt(0).timeline.append(update(fixedID(501), Date(20), u"Second"_qs));
    // stored() runs again as an argument: it rewrites the starting rows and returns them as the
    // older side, so this save has just event 501 to add.
    save(older, stored());
    ThreadSnapshot newer = older;
    // std::get throws if the event is of another kind; the first event made by thread() is an
    // update. Its id stays the same, so the upsert replaces the row instead of adding one.
    std::get<ThreadEvent::Update>(newer.threads.mutableAt(0).timeline[0].value).text = u"Edited"_qs;
    EXPECT_EQ(save(newer, older), QStringList{u"upsert events"_qs});
    EXPECT_EQ(fetch(), newer);
}

TEST_F(ThreadSnapshotTest, RemovingTheFirstEventKeepsTheOthersInOrder) {
    ThreadSnapshot older = stored();
    older.threads.mutableAt(0).timeline.append(
        {update(fixedID(501), Date(20), u"Second"_qs), update(fixedID(502), Date(30), u"Third"_qs)});
    save(older, stored());
    ThreadSnapshot newer = older;
    newer.threads.mutableAt(0).timeline.removeFirst();
    // The two events left keep the positions they were saved with, although their indexes in the
    // list have dropped by one. Loading needs their order and not a gapless count, unlike threads,
    // whose rows are rewritten when they move.
    EXPECT_EQ(save(newer, older), QStringList{u"delete events"_qs});
    EXPECT_EQ(fetch(), newer);
}

TEST_F(ThreadSnapshotTest, ChangingTagsAndPlacesReplacesThemWhole) {
    const ThreadSnapshot older = stored();
    ThreadSnapshot newer = older;
    newer.threads.mutableAt(2).tagIDs = {fixedID(3)};
    newer.threads.mutableAt(2).references = {
        ThreadReference(fixedID(40), u"Notes"_qs, std::nullopt, std::nullopt, std::nullopt, Date(1))};
    // Thread 12 had no tags or Places, so both deletes find nothing, yet they still run. The
    // thread's own row is not written, because links and Places live in their own tables.
    EXPECT_EQ(save(newer, older), (QStringList{u"delete threadTags of thread"_qs, u"insert threadTags"_qs,
                                               u"delete places of thread"_qs, u"insert places"_qs}));
    EXPECT_EQ(fetch(), newer);
}

TEST_F(ThreadSnapshotTest, MovingAThreadRewritesOnlyRows) {
    const ThreadSnapshot older = stored();
    ThreadSnapshot newer = older;
    newer.threads.replace(0, older.threads[2]);
    newer.threads.replace(2, older.threads[0]);
    // The middle thread keeps its place and is not written. The first upsert takes a position that
    // the other thread still holds until the second one, so this works only while the table allows
    // equal positions.
    EXPECT_EQ(save(newer, older), (QStringList{u"upsert threads"_qs, u"upsert threads"_qs}));
    EXPECT_EQ(fetch(), newer);
}

TEST_F(ThreadSnapshotTest, RenamingATagWritesOnlyThatTag) {
    const ThreadSnapshot older = stored();
    ThreadSnapshot newer = older;
    newer.tags[1].name = u"house"_qs;
    // Links refer to the tag by id, so a new name leaves them alone.
    EXPECT_EQ(save(newer, older), QStringList{u"upsert tags"_qs});
    EXPECT_EQ(fetch(), newer);
}

TEST_F(ThreadSnapshotTest, RemovingATagRelinksItsThreadsAndDeletesItLast) {
    const ThreadSnapshot older = stored();
    ThreadSnapshot newer = older;
    newer.tags.removeAt(1);
    newer.threads.mutableAt(0).tagIDs = {fixedID(1)};
    newer.threads.mutableAt(1).tagIDs = {};
    // The first upsert is "later" moving from position 2 to 1. Thread 10 loses its links and gets
    // one back, while thread 11 ends with none and needs just the delete. The tag's row goes last,
    // when no link refers to it any more.
    EXPECT_EQ(save(newer, older),
              (QStringList{u"upsert tags"_qs, u"delete threadTags of thread"_qs, u"insert threadTags"_qs,
                           u"delete threadTags of thread"_qs, u"delete tags"_qs}));
    EXPECT_EQ(fetch(), newer);
}

// What the next start would refuse must never reach the file, or the user is locked out of every thread.
TEST_F(ThreadSnapshotTest, AChangeTheNextLoadWouldRefuseWritesNothing) {
    const ThreadSnapshot older = stored();
    // Each change is applied to a new copy of the same valid snapshot, so a case that fails points
    // to the one rule it breaks.
    const std::pair<const char*, std::function<void(ThreadSnapshot&)>> cases[] = {
        {"tag name out of normal form", [](ThreadSnapshot& s) { s.tags[0].name = u"Work"_qs; }},
        {"tag name that composes to no name", [](ThreadSnapshot& s) { s.tags[0].name = u"\u0345\u0301"_qs; }},
        {"title with loose white space",
         [](ThreadSnapshot& s) { s.threads.mutableAt(1).title = u" Two  words"_qs; }},
        {"Place showing nothing",
         [](ThreadSnapshot& s) {
             s.threads.mutableAt(2).references = {
                 ThreadReference::stored(fixedID(70), QString(), u" "_qs, {}, {}, Date(5))};
         }},
        {"link to a missing tag", [](ThreadSnapshot& s) { s.threads.mutableAt(2).tagIDs = {fixedID(9)}; }},
        {"tag removed under its threads", [](ThreadSnapshot& s) { s.tags.removeAt(0); }},
        {"empty timeline", [](ThreadSnapshot& s) { s.threads.mutableAt(0).timeline.clear(); }},
        {"blank update",
         [](ThreadSnapshot& s) {
             s.threads.mutableAt(0).timeline.append(update(fixedID(900), Date(20), u" "_qs));
         }},
    };
    for (const auto& [name, change] : cases) {
        ThreadSnapshot newer = older;
        change(newer);
        EXPECT_FALSE(newer.isValid()) << name;
        m_statements.clear();
        // Calls the transaction directly because the fixture's save() reports a refusal as a test
        // failure.
        const auto saved = inWriteTransaction(
            *m_database, [&](SqliteConnection& connection) { return newer.save(older, connection); });
        EXPECT_FALSE(saved.has_value()) << name;
        // Statements undone by a rollback would still be in the log, so an empty log shows that
        // the check comes before the first write.
        EXPECT_TRUE(m_statements.isEmpty()) << name << ": " << m_statements.join(u", ").toStdString();
        EXPECT_EQ(fetch(), older) << name;
    }
}

// A change of one thread is written without the list it makes: the same rows as saving that list, and the
// same refusal of what the next start would refuse.
TEST_F(ThreadSnapshotTest, AChangeOfOneThreadWritesWhatSavingItsListWould) {
    const ThreadSnapshot older = stored();
    // The last member of each case says whether the change may be saved.
    const std::tuple<const char*, std::function<void(WorkThread&, QList<WorkTag>&)>, bool> cases[] = {
        {"appended update",
         [](WorkThread& t, QList<WorkTag>&) {
             t.timeline.append(update(fixedID(500), Date(20), u"Next"_qs));
         },
         true},
        {"renamed", [](WorkThread& t, QList<WorkTag>&) { t.title = u"Renamed"_qs; }, true},
        {"tagged with a new tag",
         [](WorkThread& t, QList<WorkTag>& tags) {
             tags.append({fixedID(4), u"fresh"_qs});
             t.tagIDs.append(fixedID(4));
         },
         true},
        {"unchanged", [](WorkThread&, QList<WorkTag>&) {}, true},
        {"title with loose white space", [](WorkThread& t, QList<WorkTag>&) { t.title = u" Two  words"_qs; },
         false},
        {"link to a missing tag", [](WorkThread& t, QList<WorkTag>&) { t.tagIDs = {fixedID(9)}; }, false},
        {"blank update",
         [](WorkThread& t, QList<WorkTag>&) { t.timeline.append(update(fixedID(501), Date(20), u" "_qs)); },
         false},
    };
    for (const auto& [name, change, valid] : cases) {
        WorkThread thread = older.threads[1];
        QList<WorkTag> tags = older.tags;
        change(thread, tags);
        // Builds the full list that the change amounts to. It serves as the expected result and
        // for the comparison save below; saveThreadChange itself gets the index, the changed
        // thread and the tags.
        ThreadSnapshot newer{older.threads, tags};
        newer.threads.replace(1, thread);

        m_statements.clear();
        const auto saved = inWriteTransaction(*m_database, [&](SqliteConnection& connection) {
            return older.saveThreadChange(1, thread, tags, connection);
        });
        // Copied now because the later calls to save() clear the log.
        const QStringList written = m_statements;
        EXPECT_EQ(saved.has_value(), valid) << name;
        EXPECT_EQ(fetch(), valid ? newer : older) << name;
        if (!valid) {
            EXPECT_TRUE(written.isEmpty()) << name;
            // A refused change has left the database at `older`, so there is nothing to put back.
            continue;
        }
        // Puts the older rows back so the same change can be saved again, this time as a whole
        // list, and its statements compared in order with those of the single change.
        save(older, newer);
        EXPECT_EQ(save(newer, older), written) << name;
        // The next case starts from `older` again, so the database has to match it.
        save(older, newer);
    }
}

TEST_F(ThreadSnapshotTest, FailedSaveLeavesTheOlderSnapshot) {
    // A vanished tag's name taken by another tag meets the old row, which goes only at the end.
    const ThreadSnapshot older = stored();
    ThreadSnapshot newer = older;
    newer.tags.removeAt(2);
    newer.tags.append({fixedID(4), u"later"_qs});
    const auto saved = inWriteTransaction(
        *m_database, [&](SqliteConnection& connection) { return newer.save(older, connection); });
    ASSERT_FALSE(saved.has_value());
    // This is SQLite's extended code for a UNIQUE rule, so the failure came from the database
    // during the save and not from the snapshot's own validity check.
    EXPECT_EQ(saved.error().code, SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(fetch(), older);
}

TEST_F(ThreadSnapshotTest, LoadingNormalisesPlacesAndIgnoresOrphans) {
    ASSERT_TRUE(m_database->execute(R"(
        PRAGMA foreign_keys = OFF;
        INSERT INTO threads (id, position, title) VALUES ('00000000-0000-4000-8000-00000000000A', 0, 'T');
        INSERT INTO events VALUES ('00000000-0000-4000-8000-000000000100', '00000000-0000-4000-8000-00000000000a',
            1, 'Go', 'mine', 0, NULL);
        INSERT INTO events VALUES ('00000000-0000-4000-8000-000000000101', '00000000-0000-4000-8000-00000000000a',
            2, NULL, NULL, 1, NULL);
        INSERT INTO places VALUES ('00000000-0000-4000-8000-000000000200', '00000000-0000-4000-8000-00000000000a',
            ' two' || char(9) || '   words', 'line one' || char(10) || 'line two' || char(10) || '  ', NULL, 0, 0, NULL);
        INSERT INTO places VALUES ('00000000-0000-4000-8000-000000000201', '00000000-0000-4000-8000-00000000000a',
            'Blank', ' ' || char(10) || ' ', NULL, 0, 1, NULL);
        INSERT INTO places VALUES ('00000000-0000-4000-8000-000000000202', '00000000-0000-4000-8000-000000000099',
            'Orphan', NULL, NULL, 0, 0, NULL);
        INSERT INTO events VALUES ('00000000-0000-4000-8000-000000000102', '00000000-0000-4000-8000-000000000099',
            1, 'Orphan', 'mine', 0, NULL);
        PRAGMA foreign_keys = ON;
    )"));
    const ThreadSnapshot snapshot = fetch();
    ASSERT_EQ(snapshot.threads.size(), 1);
    const WorkThread& loaded = snapshot.threads[0];
    // The thread's id is stored with a capital A while its events and Places use a small one, so
    // rows must be matched by the id's value and not by its text.
    EXPECT_EQ(loaded.id, QUuid::fromString(u"00000000-0000-4000-8000-00000000000a"));
    // Both Places of the thread are here, and the one that names a missing thread has been passed
    // over without failing the load.
    ASSERT_EQ(loaded.references.size(), 2);
    EXPECT_EQ(loaded.references[0].label, u"two words");
    // Line breaks turn into single spaces and the blank last line disappears.
    EXPECT_EQ(loaded.references[0].value, u"line one line two"_qs);
    // A value of nothing but white space loads as absent; the Place itself stays because it has a
    // label.
    EXPECT_EQ(loaded.references[1].value, std::nullopt);
    ASSERT_EQ(loaded.timeline.size(), 2);
    EXPECT_EQ(loaded.timeline[0].update()->previousPlaces, std::nullopt);
    // The second event has neither text nor turn, and that is what loads as a resolution.
    EXPECT_TRUE(loaded.timeline[1].isResolution());
}

// Rows stored interleaved across threads and against their positions, with a thread that has none of some
// kinds, still come back to their own threads in position order.
TEST_F(ThreadSnapshotTest, RowsStoredOutOfOrderLoadIntoTheirThreadsInPositionOrder) {
    ASSERT_TRUE(m_database->execute(R"(
        INSERT INTO tags (id, name, position) VALUES
            ('00000000-0000-4000-8000-000000000001', 'b', 1), ('00000000-0000-4000-8000-000000000002', 'a', 0);
        INSERT INTO threads (id, position, title) VALUES
            ('00000000-0000-4000-8000-00000000000c', 2, 'C'), ('00000000-0000-4000-8000-00000000000a', 0, 'A'),
            ('00000000-0000-4000-8000-00000000000b', 1, 'B');
        INSERT INTO events VALUES
            ('00000000-0000-4000-8000-000000000c02', '00000000-0000-4000-8000-00000000000c', 3, 'C2', 'mine', 2, NULL),
            ('00000000-0000-4000-8000-000000000a01', '00000000-0000-4000-8000-00000000000a', 2, 'A1', 'mine', 1, NULL),
            ('00000000-0000-4000-8000-000000000c00', '00000000-0000-4000-8000-00000000000c', 1, 'C0', 'mine', 0, NULL),
            ('00000000-0000-4000-8000-000000000b00', '00000000-0000-4000-8000-00000000000b', 1, 'B0', 'theirs', 0, NULL),
            ('00000000-0000-4000-8000-000000000c01', '00000000-0000-4000-8000-00000000000c', 2, 'C1', 'mine', 1, NULL),
            ('00000000-0000-4000-8000-000000000a00', '00000000-0000-4000-8000-00000000000a', 1, 'A0', 'mine', 0, NULL);
        INSERT INTO places VALUES
            ('00000000-0000-4000-8000-000000000d01', '00000000-0000-4000-8000-00000000000c', 'P1', NULL, NULL, 0, 1, NULL),
            ('00000000-0000-4000-8000-000000000d02', '00000000-0000-4000-8000-00000000000a', 'Q0', NULL, NULL, 0, 0, NULL),
            ('00000000-0000-4000-8000-000000000d00', '00000000-0000-4000-8000-00000000000c', 'P0', NULL, NULL, 0, 0, NULL);
        INSERT INTO threadTags (threadID, tagID, position) VALUES
            ('00000000-0000-4000-8000-00000000000b', '00000000-0000-4000-8000-000000000001', 1),
            ('00000000-0000-4000-8000-00000000000b', '00000000-0000-4000-8000-000000000002', 0);
    )"));
    const ThreadSnapshot snapshot = fetch();
    const auto texts = [](const WorkThread& thread) {
        QStringList texts;
        for (const ThreadEvent& event : thread.timeline) {
            // update() is dereferenced without a check, which holds because each event inserted
            // above has text and a turn.
            texts.append(event.update()->text);
        }
        return texts;
    };
    const auto labels = [](const WorkThread& thread) {
        QStringList labels;
        for (const ThreadReference& place : thread.references) {
            labels.append(place.label);
        }
        return labels;
    };
    ASSERT_EQ(snapshot.threads.size(), 3);
    EXPECT_EQ(snapshot.threads[0].title, u"A");
    EXPECT_EQ(texts(snapshot.threads[0]), (QStringList{u"A0"_qs, u"A1"_qs}));
    EXPECT_EQ(labels(snapshot.threads[0]), QStringList{u"Q0"_qs});
    // A has no tags and B no Places, so a loader that walks the sorted rows alongside the threads
    // must not hand them a neighbour's rows.
    EXPECT_TRUE(snapshot.threads[0].tagIDs.isEmpty());
    EXPECT_EQ(snapshot.threads[1].title, u"B");
    EXPECT_EQ(texts(snapshot.threads[1]), QStringList{u"B0"_qs});
    EXPECT_TRUE(snapshot.threads[1].references.isEmpty());
    // The link to tag 1 was inserted first but has position 1, so tag 2 with position 0 leads.
    EXPECT_EQ(snapshot.threads[1].tagIDs, (QList<QUuid>{fixedID(2), fixedID(1)}));
    EXPECT_EQ(snapshot.threads[2].title, u"C");
    EXPECT_EQ(texts(snapshot.threads[2]), (QStringList{u"C0"_qs, u"C1"_qs, u"C2"_qs}));
    EXPECT_EQ(labels(snapshot.threads[2]), (QStringList{u"P0"_qs, u"P1"_qs}));
    EXPECT_EQ(snapshot.tags, (QList<WorkTag>{{fixedID(2), u"a"_qs}, {fixedID(1), u"b"_qs}}));
}

TEST_F(ThreadSnapshotTest, PreviousPlacesThatAreNotJsonFailTheLoad) {
    ThreadSnapshot snapshot;
    snapshot.threads = {thread(10, u"A"_qs)};
    save(snapshot, {});
    // The bytes spell "[{", a JSON array cut off inside its first object.
    ASSERT_TRUE(m_database->execute("UPDATE events SET previousPlaces = X'5B7B'"));
    // The load must fail as a whole instead of dropping the unreadable Places. It is called
    // directly because the fixture's fetch() would report the failure as an error.
    EXPECT_FALSE(inWriteTransaction(*m_database, ThreadSnapshot::fetch).has_value());
}

} // namespace
} // namespace vorla
