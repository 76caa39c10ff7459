/*
 * Checks how a thread's updates become the rows of its timeline: their order, which updates fold
 * away, which rows carry a turn label, and which carry a day heading. Most tests build a thread at
 * fixed Berlin times, pass it to `ThreadTimelineRows::of` with the expanded flag and the shared
 * `now`, and compare the rows that come back. The last test calls `dayLabel` directly with its own
 * clock times. Time and calendar are arguments throughout, so the results do not depend on the
 * machine's clock or zone.
 */
#include "Features/Overlay/Views/Thread/ThreadTimelineRows.h"

#include "support/TestCalendar.h"
#include "support/TestThreads.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;

using testing::berlin;
using testing::berlinCalendar;
using testing::fixedID;
using testing::resolution;
using testing::update;
using testing::workThread;

// Keeps the row order, so one comparison proves both the number of rows and their sequence. Tests
// assert on it before they index into the list.
QStringList texts(const QList<ThreadTimelineRow>& rows) {
    QStringList result;
    for (const ThreadTimelineRow& row : rows) {
        result.append(row.text);
    }
    return result;
}

// Later than all the updates built below, so those of December 17 count as today.
const Date now = berlin(2026, 12, 17, 10);

TEST(ThreadTimelineRowsTest, FoldsTheCurrentTurnsUpdatesUntilExpanded) {
    // Updates are listed oldest first, while the rows come back newest first.
    const WorkThread thread =
        workThread(fixedID(1), u"Offsite"_s,
                   {update(fixedID(2), berlin(2026, 12, 17, 8), u"Asked"_s, ThreadTurn::mine),
                    update(fixedID(3), berlin(2026, 12, 17, 9), u"Waiting on venue"_s, ThreadTurn::theirs),
                    update(fixedID(4), berlin(2026, 12, 17, 9, 30), u"Nudged"_s, ThreadTurn::theirs),
                    update(fixedID(5), berlin(2026, 12, 17, 9, 45), u"Chased"_s, ThreadTurn::theirs)});
    const QList<ThreadTimelineRow> folded = ThreadTimelineRows::of(thread, false, now, berlinCalendar());
    // The update that handed the turn off stays; the ones after it are folded.
    ASSERT_EQ(texts(folded), (QStringList{u"Waiting on venue"_s, u"Asked"_s}));
    // "Waiting on venue" took the turn from mine to theirs; "Nudged" and "Chased" continue that
    // turn, which gives 2. The newest visible row carries the count.
    EXPECT_EQ(folded.first().foldedCount, u"2 updates"_s);

    const QList<ThreadTimelineRow> expanded = ThreadTimelineRows::of(thread, true, now, berlinCalendar());
    ASSERT_EQ(texts(expanded), (QStringList{u"Chased"_s, u"Nudged"_s, u"Waiting on venue"_s, u"Asked"_s}));
    // Rows 0 and 1 continue the turn that row 2 began, so only row 2 starts it and names it. With
    // nothing folded, the count is absent rather than "0 updates".
    EXPECT_FALSE(expanded.at(0).startsTurn);
    EXPECT_EQ(expanded.at(0).turnLabel, std::nullopt);
    EXPECT_FALSE(expanded.at(1).startsTurn);
    EXPECT_TRUE(expanded.at(2).startsTurn);
    EXPECT_EQ(expanded.at(2).turnLabel, u"Handed Off"_s);
    EXPECT_EQ(expanded.at(3).turnLabel, u"Taken Over"_s);
    EXPECT_EQ(expanded.at(0).foldedCount, std::nullopt);
}

TEST(ThreadTimelineRowsTest, OneFoldedUpdateIsSingular) {
    // Both updates are mine, so "A" starts the turn and stays visible while "B", the one after it,
    // is folded.
    const WorkThread thread =
        workThread(fixedID(1), u"T"_s,
                   {update(fixedID(2), berlin(2026, 12, 17, 8), u"A"_s, ThreadTurn::mine),
                    update(fixedID(3), berlin(2026, 12, 17, 9), u"B"_s, ThreadTurn::mine)});
    EXPECT_EQ(ThreadTimelineRows::of(thread, false, now, berlinCalendar()).first().foldedCount,
              u"1 update"_s);
}

TEST(ThreadTimelineRowsTest, AResolvedThreadFoldsNothingAndReadsResolved) {
    const WorkThread thread = workThread(
        fixedID(1), u"T"_s,
        {update(fixedID(2), berlin(2026, 12, 17, 8), u"A"_s, ThreadTurn::mine, QList<ThreadReference>{}),
         resolution(fixedID(3), berlin(2026, 12, 17, 9))});
    const QList<ThreadTimelineRow> rows = ThreadTimelineRows::of(thread, false, now, berlinCalendar());
    ASSERT_EQ(texts(rows), (QStringList{u"Resolved"_s, u"A"_s}));
    // The resolution starts a turn of its own but has no turn label; its text already says what
    // happened.
    EXPECT_TRUE(rows.at(0).startsTurn);
    EXPECT_EQ(rows.at(0).turnLabel, std::nullopt);
    EXPECT_EQ(rows.at(0).foldedCount, std::nullopt);
    // An empty list of replaced Places still records a change of the Places.
    EXPECT_TRUE(rows.at(1).changedPlaces);
}

TEST(ThreadTimelineRowsTest, HeadsEachEarlierDayOnItsNewestRow) {
    const WorkThread thread =
        workThread(fixedID(1), u"T"_s,
                   {update(fixedID(2), berlin(2026, 12, 14, 9), u"Three days ago"_s, ThreadTurn::mine),
                    update(fixedID(3), berlin(2026, 12, 16, 9), u"Yesterday morning"_s, ThreadTurn::theirs),
                    update(fixedID(4), berlin(2026, 12, 16, 23, 59), u"Yesterday night"_s, ThreadTurn::mine),
                    update(fixedID(5), berlin(2026, 12, 17, 0, 1), u"Today"_s, ThreadTurn::theirs),
                    resolution(fixedID(6), berlin(2026, 12, 17, 9))});
    // Not expanded, yet all five updates produce rows, because the thread is resolved.
    const QList<ThreadTimelineRow> rows = ThreadTimelineRows::of(thread, false, now, berlinCalendar());
    QList<std::optional<QString>> headings;
    for (const ThreadTimelineRow& row : rows) {
        headings.append(row.dayHeading);
    }
    // Newest first, the rows are the resolution, "Today", "Yesterday night", "Yesterday morning"
    // and "Three days ago". Today's two rows get no heading. The updates at 23:59 and 0:01 lie two
    // minutes apart but fall under different days, so the calendar date decides, not the time
    // elapsed.
    EXPECT_EQ(headings, (QList<std::optional<QString>>{std::nullopt, std::nullopt, u"Yesterday"_s,
                                                       std::nullopt, u"Dec 14, 2026"_s}));
}

TEST(ThreadTimelineRowsTest, DayLabelsTurnAtMidnight) {
    // One moment seen from three clocks: 30 seconds later it is still today, one minute later it
    // is yesterday, and 24 hours and one minute later two midnights have passed, so the full date
    // appears.
    const Date lateYesterday = berlin(2026, 12, 16, 23, 59);
    EXPECT_EQ(ThreadTimelineRows::dayLabel(lateYesterday, berlin(2026, 12, 16, 23, 59, 30), berlinCalendar()),
              u"Today");
    EXPECT_EQ(ThreadTimelineRows::dayLabel(lateYesterday, berlin(2026, 12, 17, 0, 0), berlinCalendar()),
              u"Yesterday");
    EXPECT_EQ(ThreadTimelineRows::dayLabel(lateYesterday, berlin(2026, 12, 18, 0, 0), berlinCalendar()),
              u"Dec 16, 2026");
}

} // namespace
} // namespace vorla
