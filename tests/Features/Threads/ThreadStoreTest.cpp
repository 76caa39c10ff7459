/*
 * Runs a ThreadStore against SQLite databases and checks that its memory, its stored rows and its
 * undo history agree. The first group of tests covers opening: when a seed is taken, what a load
 * refuses, how a failed load limits later changes and how it can be retried; search and the
 * default path are tested there too. The second group starts from a loaded store with one thread
 * and drives changes, undo and redo. The recurring check compares current(), the snapshot in
 * memory, with stored(), the snapshot read from the database. A test confirms that loadError() is
 * empty before it relies on changes, because a store that failed to load refuses them.
 */
#include "Features/Threads/ThreadStoreFixture.h"
#include "support/OrdinaryUser.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sqlite3.h>

namespace vorla::testing {
namespace {

using Kind = ThreadStoreError::Kind;
using namespace Qt::StringLiterals;

// The status event gets the id 1000 + number, so thread 1 carries event 1001 and thread 2 carries
// event 1002. The cases below lean on this: extra events use ids from 2000 up to stay clear of it,
// and the duplicate event case reuses 1001 on purpose.
WorkThread simpleThread(int number, const QString& title, Date at) {
    WorkThread thread;
    thread.id = fixedID(number);
    thread.title = title;
    thread.timeline = {update(fixedID(1000 + number), at, QStringLiteral("Status %1").arg(number))};
    return thread;
}

class ThreadStoreTest : public ThreadStoreFixture {
protected:
    // A database file that holds one tag row (id number 50) and nothing else.
    static void storeTagRow(const QString& path, const char* name) {
        // Opening through ThreadDatabase first makes sure the tags table exists before the insert.
        // The row then goes in by plain SQL, past the store's own handling of tag names, which is
        // how a name such as “Acme” can get into the file.
        auto database = ThreadDatabase::open(path);
        ASSERT_TRUE(database.has_value());
        const QByteArray sql = QByteArray("INSERT INTO tags (id, name, position) VALUES "
                                          "('00000000-0000-4000-8000-000000000050', '") +
                               name + "', 0)";
        // A failed ASSERT returns from this helper but not from the test that called it, so
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE((*database)->execute(sql).has_value());
    }
};

TEST_F(ThreadStoreTest, EmptyDatabaseTakesTheSeedAndLaterOpensKeepWhatIsStored) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The folder “data” does not exist yet, so a successful load also shows that the missing
    // parent folder is created.
    const QString path = folder.filePath(QStringLiteral("data/threads.sqlite"));
    const ThreadList seed{simpleThread(1, QStringLiteral("First"), now)};
    const QList<WorkTag> seedTags{{fixedID(50), QStringLiteral("acme")}};
    {
        // The inner scope destroys this store before the file is opened again, so the second store
        // can get its content from the file alone.
        ThreadStore store(path, seed, seedTags, berlinCalendar());
        ASSERT_FALSE(store.loadError());
        EXPECT_TRUE(store.threads() == seed);
        EXPECT_EQ(store.tags(), seedTags);
    }
    // This seed differs from the first and brings no tags. Finding thread 1 and “acme” afterwards
    // therefore proves that a filled database ignores the seed it is offered.
    ThreadStore reopened(path, ThreadList{simpleThread(2, QStringLiteral("Other seed"), now)}, {},
                         berlinCalendar());
    ASSERT_FALSE(reopened.loadError());
    EXPECT_TRUE(reopened.threads() == seed);
    EXPECT_EQ(reopened.tags(), seedTags);
}

// Inputs that once were stored and then refused by the next start, locking the user out of every thread.
TEST_F(ThreadStoreTest, WhateverIsSavedLoadsAgain) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("threads.sqlite"));
    ThreadSnapshot saved;
    {
        ThreadStore store(path, {}, {}, berlinCalendar());
        ASSERT_FALSE(store.loadError());
        // U+FEFF is an invisible character that is easily counted as white space in one place and
        // as text in another. One label consists of nothing else and one starts with it, so saving
        // and loading must agree on whether such a label is blank or loose.
        const QList<ThreadReference> places{place(fixedID(60), QStringLiteral("\uFEFF"), QString()),
                                            place(fixedID(61), QStringLiteral("\uFEFFLabel"), QString())};
        // The combining marks are out of canonical order: U+0345 has combining class 240 and
        // U+0301 has 230, so normalising swaps them, and case folding turns U+0345 into a Greek
        // iota. Text whose form shifts like this must satisfy the load rules in the very form in
        // which it was saved.
        ASSERT_TRUE(store.create(QStringLiteral("Plan #\u0345\u0301 #ok\u0345"),
                                 QStringLiteral("\uFEFFStatus"), ThreadTurn::mine, {}, {}, places, now));
        // Taken while the first store still lives, so the last check compares the reloaded data
        // with what the user saw and not merely with a load that succeeded.
        saved = current(store);
    }
    ThreadStore reopened(path, {}, {}, berlinCalendar());
    ASSERT_FALSE(reopened.loadError()) << reopened.loadError()->toStdString();
    EXPECT_TRUE(current(reopened) == saved);
}

TEST_F(ThreadStoreTest, StoredTagsWithoutThreadsAreNotAnEmptyDatabase) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("threads.sqlite"));
    ASSERT_NO_FATAL_FAILURE(storeTagRow(path, "kept"));
    // The seed has a thread and the database has none, yet the seed must be passed over: one
    // stored tag is enough to make the database count as filled. Otherwise a user who deleted the
    // last thread but kept tags would get the seed back.
    ThreadStore store(path, ThreadList{simpleThread(1, QStringLiteral("Seed"), now)}, {}, berlinCalendar());
    ASSERT_FALSE(store.loadError());
    EXPECT_TRUE(store.threads().isEmpty());
    EXPECT_EQ(store.tags(), (QList<WorkTag>{{fixedID(50), QStringLiteral("kept")}}));
}

TEST_F(ThreadStoreTest, AStoredTagOutOfNormalFormFailsTheLoad) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("threads.sqlite"));
    ASSERT_NO_FATAL_FAILURE(storeTagRow(path, "Acme"));
    ThreadStore store(path, {}, {}, berlinCalendar());
    EXPECT_EQ(store.loadError(), u"The tag name “Acme” is not in its normal form."_s);
    // A refused load publishes nothing, not even the row that was read before the rule failed.
    EXPECT_TRUE(store.tags().isEmpty());
}

// Every rule the loaded snapshot must keep, and the reason the user reads for each; the seed of an empty
// database is held to the same rules, and a refused seed is not written.
TEST_F(ThreadStoreTest, SnapshotsBreakingARuleFailTheLoadAndLeaveTheDatabaseEmpty) {
    const WorkTag acme{fixedID(50), QStringLiteral("acme")};
    // Starts from a fresh valid thread at each call and applies one change, so that a case breaks
    // a single rule and the reason it gets can come from that rule alone.
    const auto with = [&](const std::function<void(WorkThread&)>& change) {
        WorkThread thread = simpleThread(1, QStringLiteral("Valid"), now);
        change(thread);
        return thread;
    };
    const WorkThread valid = with([](WorkThread&) {});
    struct Case {
        const char* name;
        ThreadList threads;
        QList<WorkTag> tags;
        QString reason;
    };
    const QString id50 = u"00000000-0000-4000-8000-000000000050"_s;
    const Case cases[] = {
        {"two tags with one id",
         {},
         {acme, {fixedID(50), QStringLiteral("other")}},
         u"Two tags have the id "_s + id50 + u"."_s},
        {"two tags with one name",
         {},
         {acme, {fixedID(51), QStringLiteral("acme")}},
         u"Two tags are named “acme”."_s},
        {"a tag out of normal form",
         {},
         {{fixedID(50), QStringLiteral("Acme")}},
         u"The tag name “Acme” is not in its normal form."_s},
        {"a tag linked twice",
         {with([](WorkThread& t) {
             // The tag itself is passed in with the case, so the repetition is what fails here and
             // not a link to a missing tag.
             t.tagIDs = {fixedID(50), fixedID(50)};
         })},
         {acme},
         u"The thread “Valid” has the tag "_s + id50 + u" twice."_s},
        {"a link to no tag",
         {with([](WorkThread& t) { t.tagIDs = {fixedID(51)}; })},
         {acme},
         u"The thread “Valid” has the tag 00000000-0000-4000-8000-000000000051, which does not exist."_s},
        {"two threads with one id",
         {valid, with([](WorkThread& t) { t.timeline[0] = update(fixedID(2000), Date(1), u"x"_qs); })},
         {},
         u"Two threads have the id 00000000-0000-4000-8000-000000000001."_s},
        {"a title with two spaces",
         {with([](WorkThread& t) { t.title = QStringLiteral("Two  spaces"); })},
         {},
         u"The thread “Two  spaces” has a title with loose white space."_s},
        {"a title with a tab",
         {with([](WorkThread& t) { t.title = QStringLiteral("Tab\there"); })},
         {},
         u"The thread “Tab\there” has a title with loose white space."_s},
        {"a Place with no label and a blank value",
         {with([](WorkThread& t) {
             // Three spaces count as no value, so a Place needs visible text in its label or its
             // value.
             t.references = {
                 ThreadReference::stored(fixedID(60), {}, QStringLiteral("   "), {}, {}, Date(0))};
         })},
         {},
         u"The thread “Valid” has a Place with neither a label nor a value."_s},
        {"a Place label with a line break",
         {with([](WorkThread& t) {
             t.references = {
                 ThreadReference::stored(fixedID(60), QStringLiteral("a\nb"), {}, {}, {}, Date(0))};
         })},
         {},
         u"The thread “Valid” has a Place whose label has loose white space."_s},
        {"no events",
         {with([](WorkThread& t) { t.timeline.clear(); })},
         {},
         u"The thread “Valid” has no status."_s},
        {"a resolution first",
         {with([](WorkThread& t) { t.timeline = {resolution(fixedID(2000), Date(1))}; })},
         {},
         u"The thread “Valid” starts with a resolution."_s},
        {"two resolutions in a row",
         {with([](WorkThread& t) {
             // The two events have distinct ids and follow the valid first status, which leaves
             // their order in the timeline as the sole fault.
             t.timeline += {resolution(fixedID(2000), Date(1)), resolution(fixedID(2001), Date(2))};
         })},
         {},
         u"The thread “Valid” is resolved twice in a row."_s},
        {"a blank update",
         {with([](WorkThread& t) { t.timeline += update(fixedID(2000), Date(1), u" \n"_qs); })},
         {},
         u"The thread “Valid” has a blank status."_s},
        {"one event id in two threads",
         {valid, with([](WorkThread& t) {
              // A different thread id keeps the rule on duplicate threads out of the way. The
              // event id 1001 is the one simpleThread gave to thread 1, so the clash is between
              // events of two threads: these ids must be unique across the whole snapshot.
              t.id = fixedID(2);
              t.timeline = {update(fixedID(1001), Date(1), QStringLiteral("Same id"))};
          })},
         {},
         u"Two statuses have the id 00000000-0000-4000-8000-000000001001."_s},
        {"one Place id in two threads",
         {with([](WorkThread& t) { t.references = {place(fixedID(60), QStringLiteral("Doc"), {})}; }),
          with([](WorkThread& t) {
              t.id = fixedID(2);
              // Without this new event both threads would carry event 1001, and the case would
              // break a second rule besides the shared Place id 60.
              t.timeline = {update(fixedID(1002), Date(1), QStringLiteral("Other"))};
              t.references = {place(fixedID(60), QStringLiteral("Doc"), {})};
          })},
         {},
         u"Two Places have the id 00000000-0000-4000-8000-000000000060."_s},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new store is opened for each case, so nothing left by an earlier case can affect the
        // result. The trace above names the case when a check fails.
        auto store = open(testCase.threads, testCase.tags);
        EXPECT_EQ(store->loadError(), testCase.reason);
        EXPECT_TRUE(store->threads().isEmpty());
        EXPECT_TRUE(store->tags().isEmpty());
        EXPECT_TRUE(stored() == ThreadSnapshot{});
    }
}

TEST_F(ThreadStoreTest, AcceptsWhatTheRulesLeaveOpen) {
    // Gathers the permitted edges in one thread: an empty title, a status that follows a
    // resolution and so reopens the thread, events whose dates run backwards from Date(1) to
    // Date(0), and a Place with a value but no label. Tightening a load rule against one of these
    // would lock out data that is accepted today.
    WorkThread thread = simpleThread(1, QString(), now);
    thread.timeline +=
        {resolution(fixedID(2000), Date(1)), update(fixedID(2001), Date(0), QStringLiteral("Again"))};
    thread.references = {place(fixedID(60), QString(), QStringLiteral("https://example.com"))};
    auto store = open({thread});
    EXPECT_FALSE(store->loadError());
    EXPECT_TRUE(store->threads() == ThreadList{thread});
}

TEST_F(ThreadStoreTest, AStoreThatCouldNotOpenRefusesEveryChange) {
    auto store = openFailed();
    EXPECT_EQ(store->loadError(), QStringLiteral("unable to open database file"));
    // No thread or tag with this id was loaded. Getting storeUnavailable and not a “not found”
    // error shows that the state of the store is checked before the id is looked up.
    const QUuid id = fixedID(1);
    EXPECT_EQ(store->undo().error(), Kind::storeUnavailable);
    EXPECT_EQ(store->redo().error(), Kind::storeUnavailable);
    EXPECT_EQ(store->create({}, QStringLiteral("Status"), ThreadTurn::mine, {}, {}, {}, now).error(),
              Kind::storeUnavailable);
    EXPECT_EQ(store->setSnooze(id, now).error(), Kind::storeUnavailable);
    EXPECT_EQ(store->mergeTag(id, id).error(), Kind::storeUnavailable);
    // Input checks come first, even here.
    EXPECT_EQ(store->create({}, QStringLiteral(" "), ThreadTurn::mine, {}, {}, {}, now).error(),
              Kind::invalidStatus);
    // A lone “#” leaves no name, so the input check answers before the store's state matters.
    EXPECT_EQ(store->renameTag(id, QStringLiteral("#")).error(), Kind::invalidTagName);
    EXPECT_FALSE(store->canUndo());
}

// A database the user may not write (here a read-only file of theirs) fails the load with the reason, so
// the overlay's banner says so, and every change says that changes are disabled rather than asking to try
// again what cannot succeed.
TEST_F(ThreadStoreTest, ADatabaseThatCannotBeWrittenFailsTheLoadWithTheReason) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data/threads.sqlite"));
    const WorkThread thread = simpleThread(1, QStringLiteral("Kept"), now);
    {
        // Creates the file with one thread while it can still be written; the scope closes the
        // store before the permissions change.
        const ThreadStore store(path, ThreadList{thread}, {}, berlinCalendar());
        ASSERT_FALSE(store.loadError());
    }
    OrdinaryUser::hand(folder.path());
    OrdinaryUser::hand(QFileInfo(path).absolutePath());
    OrdinaryUser::hand(path);
    // The permission has to be set before the switch of user below, and the files handed over
    // before that, so that the store meets a file it can read but not write.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));

    // Permission bits do not hold back root, so under root the file would still be writable and
    // the load would succeed. The guard must exist before the store is built and stay alive until
    // the checks are done.
    const OrdinaryUser acting;
    ThreadStore store(path, {}, {}, berlinCalendar());
    EXPECT_EQ(store.loadError(), u"The database %1 cannot be written: the file is read-only."_s.arg(path));
    // The thread is in the file, but a failed load refuses changes as a whole. The message must be
    // this one and not the “Please try again” text that a single failed write gives.
    const auto renamed = store.rename(thread.id, QStringLiteral("Renamed"));
    ASSERT_FALSE(renamed.has_value());
    EXPECT_EQ(renamed.error().errorDescription(),
              u"The saved threads could not be loaded. Changes are disabled."_s);
}

// Another program can hold the database busy past the wait at start-up; the threads are not lost for the
// whole session, only until the next attempt.
TEST_F(ThreadStoreTest, ALoadThatFailedLoadsWhenTriedAgain) {
    const WorkThread thread = simpleThread(1, QStringLiteral("Kept"), now);
    int attempts = 0;
    // This constructor takes a function that opens the database in place of a path, which lets the
    // test fail the first attempt with SQLITE_BUSY and let the second through. The lambda counts
    // its calls, so the test can also tell when the store opens nothing.
    ThreadStore store(
        [&]() -> std::expected<std::shared_ptr<SqliteConnection>, SqliteError> {
            if (++attempts == 1) {
                return std::unexpected(SqliteError{SQLITE_BUSY, QStringLiteral("database is locked")});
            }
            return ThreadDatabase::open(std::nullopt);
        },
        ThreadList{thread}, {}, berlinCalendar());
    ASSERT_EQ(store.loadError(), QStringLiteral("database is locked"));
    // Records the signals in the order they arrive. The second handler also reads loadError(), so
    // clearing the error after publishing the threads would show up as “threads, still failed”.
    QStringList heard;
    QObject::connect(&store, &ThreadStore::loadErrorChanged, [&] { heard << QStringLiteral("error"); });
    QObject::connect(&store, &ThreadStore::threadsChanged, [&] {
        // Whoever hears of the threads finds the store loaded.
        heard << (store.loadError() ? QStringLiteral("threads, still failed") : QStringLiteral("threads"));
    });

    store.retryLoad();
    EXPECT_EQ(store.loadError(), std::nullopt);
    // The seed given at construction survives the failed attempt and is applied by the retry,
    // because the database then opened is empty.
    EXPECT_TRUE(store.threads() == ThreadList{thread});
    EXPECT_EQ(heard, (QStringList{QStringLiteral("error"), QStringLiteral("threads")}));
    EXPECT_TRUE(store.rename(thread.id, QStringLiteral("Renamed")).has_value());

    // The store is loaded by now, so this call must leave the connection and the renamed thread
    // alone; the count stays at 2.
    store.retryLoad();
    EXPECT_EQ(attempts, 2) << "a loaded store opens nothing again";
}

TEST_F(ThreadStoreTest, MatchesFollowEveryPublishedChange) {
    auto store = open(ThreadList{simpleThread(1, QStringLiteral("Quarterly report"), now),
                                 simpleThread(2, QStringLiteral("Budget"), now)});
    // Runs the search anew at each call and returns titles in result order, so the same query can
    // be compared before and after a change.
    const auto titles = [&](const QString& query) {
        QStringList found;
        for (const ListedThread& row :
             store->matches({.text = query, .now = now, .calendar = berlinCalendar()})) {
            found.append(row.thread().displayTitle());
        }
        return found;
    };
    EXPECT_EQ(titles(QStringLiteral("report")), QStringList{QStringLiteral("Quarterly report")});

    // The search cache must not answer with the title a thread had before it was renamed.
    ASSERT_TRUE(store->rename(fixedID(2), QStringLiteral("Budget report")).has_value());
    // Thread 2 is now “Budget report”, so both titles contain the word.
    EXPECT_EQ(titles(QStringLiteral("report")).size(), 2);
    const ListedThreads rows =
        store->matches({.text = QStringLiteral("budget"), .now = now, .calendar = berlinCalendar()});
    ASSERT_EQ(rows.size(), 1);
    // “Budget” starts at position 0 and is six characters long. The query is in lower case, so the
    // highlight also shows that matching ignores case.
    EXPECT_EQ(store->matchDetails(rows.first(), QStringLiteral("budget")).titleHighlights,
              (QList<TextRange>{{0, 6}}));
    // Undo must refresh the search as a rename does: thread 2 is “Budget” again and drops out of
    // the result for “report”.
    ASSERT_TRUE(store->undo().has_value());
    EXPECT_EQ(titles(QStringLiteral("report")), QStringList{QStringLiteral("Quarterly report")});
}

TEST_F(ThreadStoreTest, DefaultFileLivesInTheDataHome) {
    QTemporaryDir home;
    // The optional keeps an unset variable apart from one set to an empty value, so the
    // environment can be put back exactly as it was.
    const std::optional<QByteArray> saved =
        qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME")) : std::nullopt;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString path = ThreadStore::defaultFilePath(QStringLiteral("org.example.vorla"));
    // Restored before the check, because the environment belongs to the whole process and later
    // tests would otherwise look in a folder that is deleted with this test.
    if (saved) {
        qputenv("XDG_DATA_HOME", *saved);
    } else {
        qunsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(path, home.path() + QStringLiteral("/org.example.vorla/threads.sqlite"));
}

class ThreadStoreHistoryTest : public ThreadStoreFixture {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so the tests below may use the
        // store without checking again that it loaded.
        store = open({simpleThread(1, QStringLiteral("Alpha"), now)});
        ASSERT_FALSE(store->loadError());
    }

    // Different hours give different states, and the same hours give the same one: snooze(2) sets
    // now plus 7200 seconds, and repeating it changes nothing. The history tests use this to make
    // real steps and empty ones at will.
    std::expected<void, ThreadStoreError> snooze(int hours) {
        return store->setSnooze(fixedID(1), now.addingSeconds(hours * 3600.0));
    }

    std::unique_ptr<ThreadStore> store;
};

TEST_F(ThreadStoreHistoryTest, AChangeIsSavedPublishedAndUndoable) {
    ASSERT_TRUE(snooze(1).has_value());
    EXPECT_EQ(store->threads()[0].snoozedUntil, now.addingSeconds(3600));
    EXPECT_TRUE(stored() == current(*store));
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Snooze ‘Alpha’"));
    EXPECT_FALSE(store->canRedo());

    // Undo returns the name of the step it took back, the same text that undoActionName() offered
    // just before. That step then moves to redo, as the checks below show.
    EXPECT_EQ(store->undo(), QStringLiteral("Snooze ‘Alpha’"));
    EXPECT_FALSE(store->threads()[0].snoozedUntil);
    EXPECT_TRUE(stored() == current(*store));
    EXPECT_EQ(store->redoActionName(), QStringLiteral("Snooze ‘Alpha’"));
    // One change was made and it has been taken back, so the history is empty in this direction
    // and reports an error of its own.
    EXPECT_EQ(store->undo().error(), Kind::nothingToUndo);

    EXPECT_EQ(store->redo(), QStringLiteral("Snooze ‘Alpha’"));
    EXPECT_EQ(store->threads()[0].snoozedUntil, now.addingSeconds(3600));
    EXPECT_TRUE(stored() == current(*store));
    EXPECT_EQ(store->redo().error(), Kind::nothingToRedo);
}

TEST_F(ThreadStoreHistoryTest, AChangeThatChangesNothingIsNotRecordedAndKeepsRedo) {
    ASSERT_TRUE(snooze(1).has_value());
    ASSERT_TRUE(snooze(2).has_value());
    ASSERT_TRUE(store->undo().has_value());
    int historyNotices = 0;
    // Connected after the setup steps, so the counter sees nothing but the repeated snooze.
    QObject::connect(store.get(), &ThreadStore::historyChanged, [&] { ++historyNotices; });
    // Undo went back from two hours to one, so this asks for the state the thread already has. It
    // succeeds without becoming a step; recording it would throw away the redo to two hours.
    ASSERT_TRUE(snooze(1).has_value());
    EXPECT_EQ(historyNotices, 0);
    EXPECT_TRUE(store->canRedo());
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Snooze ‘Alpha’"));
}

TEST_F(ThreadStoreHistoryTest, KeepsTheLatestHundredStepsAndANewChangeClearsRedo) {
    // Makes 101 steps, one more than the history keeps.
    for (int hour = 1; hour <= 101; ++hour) {
        ASSERT_TRUE(snooze(hour).has_value());
    }
    // A hundred undos lead from hour 101 back to hour 1. The step from no snooze to hour 1 was the
    // oldest and is gone, so one more undo finds nothing.
    for (int step = 0; step < 100; ++step) {
        ASSERT_TRUE(store->undo().has_value()) << step;
    }
    EXPECT_EQ(store->undo().error(), Kind::nothingToUndo);
    // The oldest step fell off: the state before the first snooze cannot be reached again.
    EXPECT_EQ(store->threads()[0].snoozedUntil, now.addingSeconds(3600));
    EXPECT_TRUE(stored() == current(*store));

    // Moves to hour 2 and leaves 99 steps to redo, so the next change has something to clear. With
    // an empty redo list the check would prove nothing.
    ASSERT_TRUE(store->redo().has_value());
    ASSERT_TRUE(store->setSnooze(fixedID(1), std::nullopt).has_value());
    EXPECT_FALSE(store->canRedo());
    EXPECT_EQ(store->redo().error(), Kind::nothingToRedo);
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Remove Snooze from ‘Alpha’"));
}

TEST_F(ThreadStoreHistoryTest, AFailedWriteLeavesMemoryDiskAndHistoryAsTheyWere) {
    // Compares memory and file with the same earlier snapshot, then the two directions of the
    // history, since a half-finished failure could alter one of them and leave the rest intact.
    const auto expectUnchanged = [&](const ThreadSnapshot& before, bool canUndo, bool canRedo) {
        EXPECT_TRUE(current(*store) == before);
        EXPECT_TRUE(stored() == before);
        EXPECT_EQ(store->canUndo(), canUndo);
        EXPECT_EQ(store->canRedo(), canRedo);
    };
    const ThreadStoreError failed = ThreadStoreError::persistenceFailed(QStringLiteral("refused"));

    // The trigger makes SQLite abort updates of the threads table, which gives a write that fails
    // after the store has accepted the change.
    execute("CREATE TRIGGER refuse BEFORE UPDATE ON threads BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ThreadSnapshot before = current(*store);
    EXPECT_EQ(snooze(1).error(), failed);
    // Trying again also checks the rollback: if the first failure had left the snooze in memory,
    // this call would find nothing to change and succeed.
    EXPECT_EQ(snooze(1).error().errorDescription(),
              QStringLiteral("The change could not be saved. Please try again."));
    expectUnchanged(before, false, false);

    execute("DROP TRIGGER refuse");
    ASSERT_TRUE(snooze(1).has_value()); // the same step, retried
    execute("CREATE TRIGGER refuse BEFORE UPDATE ON threads BEGIN SELECT RAISE(ABORT, 'refused'); END");
    before = current(*store);
    // A failed undo must leave the step where it was. The snooze stays in force, undo stays
    // possible and nothing moves to redo.
    EXPECT_EQ(store->undo().error(), failed);
    expectUnchanged(before, true, false);

    execute("DROP TRIGGER refuse");
    ASSERT_TRUE(store->undo().has_value());
    execute("CREATE TRIGGER refuse BEFORE UPDATE ON threads BEGIN SELECT RAISE(ABORT, 'refused'); END");
    before = current(*store);
    // The mirror case: the failed redo keeps its step, so redo stays possible and undo stays
    // empty.
    EXPECT_EQ(store->redo().error(), failed);
    expectUnchanged(before, false, true);
}

TEST_F(ThreadStoreHistoryTest, NotifiesOnlyWhatReallyChanged) {
    int threadNotices = 0;
    int tagNotices = 0;
    int historyNotices = 0;
    QObject::connect(store.get(), &ThreadStore::threadsChanged, [&] { ++threadNotices; });
    QObject::connect(store.get(), &ThreadStore::tagsChanged, [&] { ++tagNotices; });
    QObject::connect(store.get(), &ThreadStore::historyChanged, [&] { ++historyNotices; });

    ASSERT_TRUE(snooze(1).has_value());
    EXPECT_EQ(std::tuple(threadNotices, tagNotices, historyNotices), std::tuple(1, 0, 1));
    // The tag is new to the store, so the tag list changes along with the thread, and the three
    // counters go from 1, 0, 1 to 2, 1, 2.
    ASSERT_TRUE(store->addTags(fixedID(1), {QStringLiteral("fresh")}).has_value());
    EXPECT_EQ(std::tuple(threadNotices, tagNotices, historyNotices), std::tuple(2, 1, 2));
    // Neither a repeated snooze nor an unknown thread id may notify, so the counters stay at 2, 1,
    // 2.
    ASSERT_TRUE(snooze(1).has_value());
    EXPECT_EQ(store->setSnooze(fixedID(9), now).error(), Kind::threadNotFound);
    EXPECT_EQ(std::tuple(threadNotices, tagNotices, historyNotices), std::tuple(2, 1, 2));
    // Takes back the tagging, which removes “fresh” from the thread and from the tag list, so
    // tagsChanged fires as well.
    ASSERT_TRUE(store->undo().has_value());
    EXPECT_EQ(std::tuple(threadNotices, tagNotices, historyNotices), std::tuple(3, 2, 3));
}

// Steps of one thread keep only that thread, steps of the list keep both lists: undo and redo must restore
// the same memory and file through any mix of the two.
TEST_F(ThreadStoreHistoryTest, UndoAndRedoRestoreEveryStateThroughChangesOfOneThreadAndOfTheList) {
    // states[n] is the snapshot after n changes, with the starting state at 0. Six changes give
    // seven states, and the loops below use these indices.
    QList<ThreadSnapshot> states{current(*store)};
    // Filled by the first change and read by later ones through the reference they capture, so the
    // order of the changes matters.
    QUuid beta;
    const std::function<std::expected<void, ThreadStoreError>()> changes[] = {
        [&] {
            const auto created = store->create(u"Beta"_qs, u"Hello"_qs, ThreadTurn::mine, {}, {}, {}, now);
            // A failed create leaves a null id here; the assertion in the loop then stops the test
            // before a later change can use it.
            beta = created.value_or(QUuid());
            return discardValue(created);
        },
        [&] { return store->update(fixedID(1), u"Next"_qs, ThreadTurn::theirs, {}, {}, now); },
        [&] { return store->update(beta, u"Later"_qs, ThreadTurn::mine, {}, {}, now); },
        [&] { return store->addTags(fixedID(1), {u"fresh"_qs}); },
        [&] { return store->deleteThread(beta); },
        [&] { return store->rename(fixedID(1), u"Alpha two"_qs); },
    };
    for (const auto& change : changes) {
        ASSERT_TRUE(change().has_value());
        states.append(current(*store));
        ASSERT_TRUE(stored() == states.last());
    }
    // Starts at the last state but one, since the last is the current one: after six changes it
    // runs from 5 down to 0. The index has to be signed, or the test for >= 0 would never end the
    // loop.
    for (qsizetype state = states.size() - 2; state >= 0; --state) {
        ASSERT_TRUE(store->undo().has_value()) << state;
        EXPECT_TRUE(current(*store) == states[state]) << state;
        EXPECT_TRUE(stored() == states[state]) << state;
    }
    // Replays the steps from 1 up to the last state, so a step whose undo lost information is
    // caught when it is applied again.
    for (qsizetype state = 1; state < states.size(); ++state) {
        ASSERT_TRUE(store->redo().has_value()) << state;
        EXPECT_TRUE(current(*store) == states[state]) << state;
        EXPECT_TRUE(stored() == states[state]) << state;
    }
}

// The store changes its list in place: a copy taken before must keep what it held.
TEST_F(ThreadStoreHistoryTest, ACopyOfTheThreadsKeepsWhatItHeld) {
    const ThreadList copy = store->threads();
    // Kept as a value of its own, because comparing copy[0] with itself later would hide a change
    // made through shared storage.
    const WorkThread before = copy[0];
    ASSERT_TRUE(store->update(fixedID(1), u"Next"_qs, ThreadTurn::theirs, {}, {}, now).has_value());
    EXPECT_EQ(copy[0], before);
    EXPECT_EQ(store->threads()[0].timeline.size(), before.timeline.size() + 1);
}

TEST_F(ThreadStoreHistoryTest, TellsWhetherUndoOrRedoWouldRemoveAThread) {
    const auto created =
        store->create(QStringLiteral("New"), QStringLiteral("Hello"), ThreadTurn::mine, {}, {}, {}, now);
    ASSERT_TRUE(created.has_value());
    // The answer depends on the next step alone. Creating the thread is that step now; once the
    // update below is recorded, undo would take back the update and leave the thread in place.
    EXPECT_TRUE(store->undoRemovesThread(*created));
    EXPECT_FALSE(store->undoRemovesThread(fixedID(1)));
    ASSERT_TRUE(store->update(*created, QStringLiteral("More"), ThreadTurn::theirs, {}, {}, now).has_value());
    EXPECT_FALSE(store->undoRemovesThread(*created));

    ASSERT_TRUE(store->deleteThread(*created).has_value());
    // Undoing a deletion brings the thread back, and with nothing undone yet there is no redo that
    // could remove it.
    EXPECT_FALSE(store->undoRemovesThread(*created));
    EXPECT_FALSE(store->redoRemovesThread(*created));
    ASSERT_TRUE(store->undo().has_value());
    // The deletion now waits in redo, so redoing it would remove the created thread but not thread
    // 1.
    EXPECT_TRUE(store->redoRemovesThread(*created));
    EXPECT_FALSE(store->redoRemovesThread(fixedID(1)));
}

} // namespace
} // namespace vorla::testing
