#include "Features/Threads/ThreadStoreFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype firstPerList = 2;

// Threads of every kind the lists tell apart: both turns, resolved, snoozed, with a reminder, with Places
// and tags, each touched at its own moment before `now`.
ThreadSnapshot variedThreads(int count, Date now) {
    ThreadSnapshot snapshot;
    snapshot.tags = {{fixedID(900), u"billing"_s}, {fixedID(901), u"ops"_s}, {fixedID(902), u"design"_s}};
    for (int number = 0; number < count; ++number) {
        WorkThread thread = workThread(fixedID(number), u"Thread %1"_s.arg(number));
        const ThreadTurn turn = number % 2 == 0 ? ThreadTurn::mine : ThreadTurn::theirs;
        const Date touched = now.addingSeconds(-3600.0 * (number + 1));
        thread.timeline = {
            update(fixedID(1000 + number), touched.addingSeconds(-60), u"Begun %1"_s.arg(number)),
            update(fixedID(2000 + number), touched, u"Latest %1"_s.arg(number), turn)};
        if (number % 3 == 0) {
            thread.tagIDs.append(fixedID(900));
        }
        if (number % 5 == 0) {
            thread.tagIDs.append(fixedID(901));
        }
        if (number % 12 == 8) {
            thread.tagIDs.append(fixedID(902));
        }
        if (number % 4 == 0) {
            thread.references = {
                place(fixedID(3000 + number), u"Notes %1"_s.arg(number), u"ABC-%1"_s.arg(number))};
        }
        if (number % 7 == 3) {
            thread.timeline.append(resolution(fixedID(4000 + number), touched.addingSeconds(60)));
        } else if (number % 6 == 1) {
            thread.snoozedUntil = now.addingSeconds(86400.0 * (number % 4 + 1));
        } else if (number % 9 == 2) {
            thread.reminder = ThreadReminder::time(now.addingSeconds(-600.0 * number));
        }
        snapshot.threads.append(thread);
    }
    return snapshot;
}

class ThreadStoreLoadingTest : public ThreadStoreFixture {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    void write(const ThreadSnapshot& snapshot) {
        const ThreadStore writer(m_path, snapshot.threads, snapshot.tags, berlinCalendar());
        ASSERT_FALSE(writer.loadError());
    }

    std::unique_ptr<ThreadStore> openAtOnce() const {
        return std::make_unique<ThreadStore>(m_path, ThreadList{}, QList<WorkTag>{}, berlinCalendar(),
                                             ThreadStoreLoading{.atOnceUpTo = 1'000'000, .now = now});
    }

    std::unique_ptr<ThreadStore> openInParts() const {
        return std::make_unique<ThreadStore>(m_path, ThreadList{}, QList<WorkTag>{}, berlinCalendar(),
                                             ThreadStoreLoading{.firstThreadsPerList = firstPerList,
                                                                .atOnceUpTo = 3 * firstPerList,
                                                                .now = now});
    }

    ThreadQuery list(bool resolvedOnly, bool snoozedOnly, const QString& text = {}) const {
        return {.text = text,
                .resolvedOnly = resolvedOnly,
                .snoozedOnly = snoozedOnly,
                .now = now,
                .calendar = berlinCalendar()};
    }

    static QList<QUuid> ids(const ListedThreads& rows, qsizetype count = -1) {
        QList<QUuid> listed;
        for (const ListedThread& row : rows.first(count < 0 ? rows.size() : std::min(count, rows.size()))) {
            listed.append(row.id());
        }
        return listed;
    }

    QTemporaryDir m_folder;
    QString m_path = m_folder.filePath(u"threads.sqlite"_s);
};

// Whatever the database holds, the store loaded in two steps ends as the one loaded at once, and meanwhile
// it lists the top of every list and counts every list as that one does.
TEST_F(ThreadStoreLoadingTest, LoadingInTwoStepsEndsWithTheStoreLoadedAtOnce) {
    struct Case {
        const char* name;
        int threads;
        bool inParts;
    };
    for (const Case& test : {Case{"empty", 0, false}, Case{"fewer than the first part", 5, false},
                             Case{"many", 40, true}, Case{"just more than the first part", 7, true}}) {
        SCOPED_TRACE(test.name);
        QTemporaryDir folder;
        m_path = folder.filePath(u"threads.sqlite"_s);
        if (test.threads > 0) {
            ASSERT_NO_FATAL_FAILURE(write(variedThreads(test.threads, now)));
        }
        const auto atOnce = openAtOnce();
        ASSERT_FALSE(atOnce->loadError());
        ASSERT_FALSE(atOnce->isLoadingRest());
        const auto inParts = openInParts();
        ASSERT_FALSE(inParts->loadError());
        EXPECT_EQ(inParts->isLoadingRest(), test.inParts);
        EXPECT_EQ(inParts->listCounts(now, berlinCalendar()), atOnce->listCounts(now, berlinCalendar()));
        for (const ThreadQuery& query : {list(false, false), list(false, true), list(true, false)}) {
            EXPECT_EQ(ids(inParts->matches(query)),
                      ids(atOnce->matches(query), test.inParts ? firstPerList : -1));
        }
        if (test.inParts) {
            EXPECT_LT(inParts->threads().size(), atOnce->threads().size());
        }
        QSignalSpy loaded(inParts.get(), &ThreadStore::restLoaded);
        inParts->finishLoading();
        EXPECT_FALSE(inParts->isLoadingRest());
        EXPECT_EQ(loaded.count(), test.inParts ? 1 : 0);
        EXPECT_TRUE(current(*inParts) == current(*atOnce));
        EXPECT_EQ(inParts->listCounts(now, berlinCalendar()), atOnce->listCounts(now, berlinCalendar()));
        EXPECT_EQ(ids(inParts->matches(list(false, false, u"latest"_s))),
                  ids(atOnce->matches(list(false, false, u"latest"_s))));
    }
}

// Nobody has to ask: the rest arrives through the event loop, and a list shown meanwhile is listed anew.
TEST_F(ThreadStoreLoadingTest, TheRestArrivesOnItsOwnAndPublishesTheThreads) {
    ASSERT_NO_FATAL_FAILURE(write(variedThreads(40, now)));
    const auto store = openInParts();
    ASSERT_TRUE(store->isLoadingRest());
    QSignalSpy changed(store.get(), &ThreadStore::threadsChanged);
    const QDeadlineTimer cap(30'000);
    while (store->isLoadingRest() && !cap.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_FALSE(store->isLoadingRest());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(store->threads().size(), 40);
    EXPECT_TRUE(current(*store) == current(*openAtOnce()));
}

// Changes of threads loaded first are saved as they are made, once, and the thread keeps its place among
// all threads; undo still finds the thread after the rest arrived.
TEST_F(ThreadStoreLoadingTest, ChangesSavedWhileTheRestLoadsAreKeptOnceInTheirPlace) {
    ASSERT_NO_FATAL_FAILURE(write(variedThreads(40, now)));
    const auto store = openInParts();
    ASSERT_TRUE(store->isLoadingRest());
    const QUuid changed = store->threads().last().id;
    ASSERT_TRUE(store->update(changed, u"Meanwhile"_s, ThreadTurn::theirs, u"Renamed meanwhile"_s,
                              std::nullopt, now));
    ASSERT_TRUE(store->addTags(changed, {u"fresh"_s}));
    ASSERT_TRUE(store->setSnooze(changed, now.addingSeconds(3600)));
    ASSERT_TRUE(store->setSnooze(changed, std::nullopt));
    const ThreadSnapshot meanwhile = current(*store);
    store->finishLoading();

    const auto reopened = openAtOnce();
    EXPECT_TRUE(current(*reopened) == current(*store));
    const WorkThread* kept = current(*reopened).threads.find(changed);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(*kept == *meanwhile.threads.find(changed));
    EXPECT_EQ(kept->timeline.size(), meanwhile.threads.find(changed)->timeline.size());
    EXPECT_EQ(reopened->tags(), meanwhile.tags);

    // Back to before the first change: every step taken meanwhile is undone on the whole list.
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(store->undo());
    }
    const auto undone = openAtOnce();
    EXPECT_TRUE(current(*undone) == current(*store));
    EXPECT_EQ(undone->thread(changed)->title, variedThreads(40, now).threads.find(changed)->title);
}

// A change that may reach threads not loaded yet waits for them: deleting the last loaded carrier of a tag
// keeps the tag for threads of the rest, and a thread of the rest can be changed before it is listed.
TEST_F(ThreadStoreLoadingTest, ChangesReachingThreadsNotLoadedYetWaitForThem) {
    ASSERT_NO_FATAL_FAILURE(write(variedThreads(40, now)));
    // Thread 20 heads the open list (its reminder is overdue) and is the one thread loaded first that
    // carries "design", which threads 8 and 32 of the rest carry too.
    const QUuid loadedCarrier = fixedID(20);
    const QUuid restCarrier = fixedID(8);
    const QUuid design = fixedID(902);
    const auto store = openInParts();
    ASSERT_TRUE(store->isLoadingRest());
    ASSERT_FALSE(store->thread(restCarrier).has_value());
    ASSERT_TRUE(store->setReminder(restCarrier, ThreadReminder::day(2026, 4, 1)));
    EXPECT_FALSE(store->isLoadingRest());

    const auto again = openInParts();
    ASSERT_TRUE(again->isLoadingRest());
    ASSERT_TRUE(again->thread(loadedCarrier).has_value());
    ASSERT_TRUE(again->thread(loadedCarrier)->tagIDs.contains(design));
    ASSERT_FALSE(again->thread(fixedID(32)).has_value());
    ASSERT_TRUE(again->deleteThread(loadedCarrier));
    EXPECT_FALSE(again->isLoadingRest());
    const auto reopened = openAtOnce();
    EXPECT_FALSE(reopened->thread(loadedCarrier).has_value());
    ASSERT_TRUE(reopened->thread(restCarrier).has_value());
    EXPECT_EQ(reopened->thread(restCarrier)->reminder, ThreadReminder::day(2026, 4, 1));
    EXPECT_TRUE(reopened->thread(restCarrier)->tagIDs.contains(design));
    EXPECT_TRUE(reopened->thread(fixedID(32))->tagIDs.contains(design));
    EXPECT_TRUE(current(*reopened) == current(*again));
}

// A rest that breaks a loading rule fails the load as a whole, as loading at once would.
TEST_F(ThreadStoreLoadingTest, ARestBreakingARuleFailsTheLoad) {
    ASSERT_NO_FATAL_FAILURE(write(variedThreads(40, now)));
    {
        auto database = ThreadDatabase::open(m_path);
        ASSERT_TRUE(database.has_value());
        ASSERT_TRUE((*database)
                        ->execute("UPDATE threads SET title = '  Loose  ' WHERE id = "
                                  "'00000000-0000-4000-8000-000000000039'")
                        .has_value());
    }
    const auto store = openInParts();
    ASSERT_FALSE(store->loadError());
    ASSERT_TRUE(store->isLoadingRest());
    store->finishLoading();
    EXPECT_EQ(store->loadError(), openAtOnce()->loadError());
    EXPECT_TRUE(store->loadError().has_value());
    EXPECT_TRUE(store->threads().isEmpty());
    EXPECT_EQ(
        discardValue(store->create(u"New"_s, u"Status"_s, ThreadTurn::mine, {}, {}, {}, now)).error().kind(),
        ThreadStoreError::Kind::storeUnavailable);
}

} // namespace
} // namespace vorla::testing
