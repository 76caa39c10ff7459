/*
 * Checks how work threads turn into notification events: which threads yield a reminder or a stale
 * event, what identifier each event gets, when it is due and when it is delivered. The helpers
 * build threads and updates with predictable ids and pass them to ThreadNotificationEvent::events
 * with the Berlin calendar, so days and clock changes are those of that zone. A day reminder or a
 * stale threshold is delivered at the next nine o'clock, a time reminder at its own moment. The
 * last test carries the events on into ThreadNotificationPlan to see them share one request.
 */
#include "Features/Notifications/ThreadNotificationEvent.h"

#include "Features/Notifications/ThreadNotificationPlan.h"
#include "Foundation/Calendar.h"
#include "support/TestCalendar.h"
#include "support/TestThreads.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

using Event = ThreadNotificationEvent;

// Stale events follow veryStaleDays: an update on 1 March at 10:00 is due on 8 March at 10:00. The
// three-day value appears in none of the expected results.
const ThreadAging aging{.staleDays = 3, .veryStaleDays = 7};

// Pads the number to twelve decimal digits, which are valid hexadecimal digits too, so number 101
// can be read at the end of the id as 000000000101.
QUuid uuidNumber(int number) {
    return QUuid::fromString(u"0000000a-0000-4000-8000-%1"_s.arg(number, 12, 10, QLatin1Char('0')));
}

// The update's id is the number plus 100, which keeps it apart from the thread of the same number:
// thread 1 ends in 001, its draft in 101.
ThreadEvent draftSent(int number, Date at) {
    return vorla::testing::update(uuidNumber(100 + number), at, u"Sent the draft"_s, ThreadTurn::theirs);
}

// Threads without a timeline have no update to grow stale from, so they can yield at most a
// reminder event.
WorkThread thread(int number, std::optional<ThreadReminder> reminder, QList<ThreadEvent> timeline = {}) {
    WorkThread result;
    result.id = uuidNumber(number);
    result.title = u"Report %1"_s.arg(number);
    result.reminder = reminder;
    result.timeline = std::move(timeline);
    return result;
}

// Both kinds of event are switched on unless a test says otherwise. Calendar and aging are the
// same for the whole file, so expected moments can be written with berlin().
QList<Event> events(const QList<WorkThread>& threads, bool reminders = true, bool staleThreads = true) {
    return Event::events(threads, reminders, staleThreads, berlinCalendar(), aging);
}

QStringList ids(const QList<Event>& events) {
    QStringList result;
    for (const Event& event : events) {
        result.append(event.id);
    }
    return result;
}

// Identifiers hold the thread id in upper case and the date without leading zeros. The reminder
// for 7 March falls due when that day is over, at midnight on 8 March, and is delivered at nine
// that morning. The stale event falls due at 10:00 on 8 March, after nine, and so waits until nine
// on 9 March.
TEST(ThreadNotificationEventTest, IdentifiersNameWhatTheEventIsAbout) {
    const QString threadText = u"0000000A-0000-4000-8000-000000000001"_s;
    const QString updateText = u"0000000A-0000-4000-8000-000000000101"_s;
    const QList<Event> dayEvents =
        events({thread(1, ThreadReminder::day(2025, 3, 7), {draftSent(1, berlin(2025, 3, 1, 10))})});
    ASSERT_EQ(dayEvents.size(), 2);
    EXPECT_EQ(dayEvents[0], (Event{.id = u"deadline-"_s + threadText + u"-day-2025-3-7"_s,
                                   .threadID = uuidNumber(1),
                                   .kind = Event::Kind::reminder,
                                   .due = berlin(2025, 3, 8),
                                   .delivery = berlin(2025, 3, 8, 9),
                                   .title = u"Report 1"_s,
                                   .reason = u"Reminder"_s}));
    EXPECT_EQ(dayEvents[1], (Event{.id = u"stale-"_s + threadText + u"-"_s + updateText,
                                   .threadID = uuidNumber(1),
                                   .kind = Event::Kind::stale,
                                   .due = berlin(2025, 3, 8, 10),
                                   .delivery = berlin(2025, 3, 9, 9),
                                   .title = u"Report 1"_s,
                                   .reason = u"No update for 7 days"_s}));

    // The bits of the moment: one second after the reference date, and one second later still.
    const QList<Event> timeEvents = events(
        {thread(1, ThreadReminder::time(Date(1))), thread(2, ThreadReminder::time(Date(2)))}, true, false);
    // The number is the 64-bit pattern of the double read as an integer: 1.0 gives
    // 4607182418800017408 and 2.0 gives 4611686018427387904. Two moments that differ in the last
    // bit therefore get different identifiers.
    EXPECT_EQ(ids(timeEvents),
              (QStringList{u"deadline-"_s + threadText + u"-time-4607182418800017408"_s,
                           u"deadline-0000000A-0000-4000-8000-000000000002-time-4611686018427387904"_s}));
}

TEST(ThreadNotificationEventTest, DayEventsAreDeliveredAtNineAcrossClockChanges) {
    struct Case {
        const char* name;
        WorkThread thread;
        bool reminders;
        Date due;
        Date delivery;
    };
    // Days have to be added by the calendar, not as 86400 seconds. From midnight on 30 March, 24
    // hours lead to 01:00 on 31 March, and from midnight on 26 October to 23:00 on the same day.
    // The stale cases have the same trap: seven times 24 hours after 24 March 16:40 is 31 March
    // 17:40. An event due at nine sharp is delivered at once, not a day later.
    const Case cases[] = {
        {"day reminder on a Monday", thread(1, ThreadReminder::day(2025, 4, 7)), true, berlin(2025, 4, 8),
         berlin(2025, 4, 8, 9)},
        {"day reminder before the spring change", thread(1, ThreadReminder::day(2025, 3, 29)), true,
         berlin(2025, 3, 30), berlin(2025, 3, 30, 9)},
        {"day reminder on the 23-hour day", thread(1, ThreadReminder::day(2025, 3, 30)), true,
         berlin(2025, 3, 31), berlin(2025, 3, 31, 9)},
        {"day reminder on the 25-hour day", thread(1, ThreadReminder::day(2025, 10, 26)), true,
         berlin(2025, 10, 27), berlin(2025, 10, 27, 9)},
        {"day reminder on new year's eve", thread(1, ThreadReminder::day(2025, 12, 31)), true,
         berlin(2026, 1, 1), berlin(2026, 1, 1, 9)},
        {"time reminder", thread(1, ThreadReminder::time(berlin(2025, 4, 7, 14, 30))), true,
         berlin(2025, 4, 7, 14, 30), berlin(2025, 4, 7, 14, 30)},
        {"stale in the afternoon", thread(1, std::nullopt, {draftSent(1, berlin(2025, 4, 7, 16, 40))}), false,
         berlin(2025, 4, 14, 16, 40), berlin(2025, 4, 15, 9)},
        {"stale across the spring change",
         thread(1, std::nullopt, {draftSent(1, berlin(2025, 3, 24, 16, 40))}), false,
         berlin(2025, 3, 31, 16, 40), berlin(2025, 4, 1, 9)},
        {"stale across the autumn change, before nine",
         thread(1, std::nullopt, {draftSent(1, berlin(2025, 10, 20, 8, 15))}), false,
         berlin(2025, 10, 27, 8, 15), berlin(2025, 10, 27, 9)},
        {"stale at exactly nine", thread(1, std::nullopt, {draftSent(1, berlin(2025, 4, 7, 9))}), false,
         berlin(2025, 4, 14, 9), berlin(2025, 4, 14, 9)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // One kind is switched on per case, the other off, so a single event is expected and the
        // size check guards the access to the first element.
        const QList<Event> result = events({test.thread}, test.reminders, !test.reminders);
        ASSERT_EQ(result.size(), 1);
        EXPECT_EQ(result[0].kind, test.reminders ? Event::Kind::reminder : Event::Kind::stale);
        EXPECT_EQ(result[0].due, test.due);
        EXPECT_EQ(result[0].delivery, test.delivery);
    }
}

TEST(ThreadNotificationEventTest, OnlyOpenThreadsAndSwitchedOnKindsYieldEvents) {
    const ThreadReminder overdue = ThreadReminder::day(2025, 1, 2);
    const Date monday = berlin(2025, 4, 7, 10);
    // The snooze runs to 20 April, beyond both the reminder on 10 April and the stale threshold on
    // 14 April. Both events are still expected, so a snooze holds neither back at this stage.
    WorkThread snoozed = thread(1, ThreadReminder::time(berlin(2025, 4, 10, 8)), {draftSent(1, monday)});
    snoozed.snoozedUntil = berlin(2025, 4, 20);
    struct Case {
        const char* name;
        WorkThread thread;
        bool reminders;
        bool staleThreads;
        QList<Event::Kind> kinds;
        QString staleUpdate;
    };
    // The kinds are listed in order of delivery. In the reopened case the update after the
    // resolution opens the thread again, and the stale event has to name that newest update, 103,
    // instead of the first one, 101.
    const Case cases[] = {
        {"resolved",
         thread(1, overdue, {draftSent(1, monday), resolution(uuidNumber(102), monday.addingSeconds(60))}),
         true,
         true,
         {},
         {}},
        {"reopened by an update",
         thread(1, overdue,
                {draftSent(1, monday), resolution(uuidNumber(102), monday.addingSeconds(60)),
                 draftSent(3, monday.addingSeconds(120))}),
         true,
         true,
         {Event::Kind::reminder, Event::Kind::stale},
         u"0000000A-0000-4000-8000-000000000103"_s},
        {"no status yet", thread(1, overdue), true, true, {Event::Kind::reminder}, {}},
        {"snoozed",
         snoozed,
         true,
         true,
         {Event::Kind::reminder, Event::Kind::stale},
         u"0000000A-0000-4000-8000-000000000101"_s},
        {"reminders only",
         thread(1, overdue, {draftSent(1, monday)}),
         true,
         false,
         {Event::Kind::reminder},
         {}},
        {"stale only",
         thread(1, overdue, {draftSent(1, monday)}),
         false,
         true,
         {Event::Kind::stale},
         u"0000000A-0000-4000-8000-000000000101"_s},
        {"both off", thread(1, overdue, {draftSent(1, monday)}), false, false, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QList<Event> result = events({test.thread}, test.reminders, test.staleThreads);
        QList<Event::Kind> kinds;
        for (const Event& event : result) {
            kinds.append(event.kind);
            // A stale identifier ends in the id of the update it counts from, which shows which
            // entry of the timeline was chosen.
            if (event.kind == Event::Kind::stale) {
                EXPECT_TRUE(event.id.endsWith(test.staleUpdate)) << event.id.toStdString();
            }
        }
        EXPECT_EQ(kinds, test.kinds);
    }
    EXPECT_TRUE(events({}).isEmpty());
}

TEST(ThreadNotificationEventTest, OrdersByDeliveryThenIdentifier) {
    // Thread 1's stale threshold is reached at 07:00 today, thread 2's day reminder was yesterday: both are
    // delivered at 09:00 today. Thread 3's time reminder at 08:00 comes first.
    const QList<WorkThread> threads = {
        thread(1, std::nullopt, {draftSent(1, berlin(2025, 4, 2, 7))}),
        thread(2, ThreadReminder::day(2025, 4, 8)),
        thread(3, ThreadReminder::time(berlin(2025, 4, 9, 8))),
    };
    // The tie at nine is broken by comparing identifiers as text. "deadline-" sorts before
    // "stale-", so thread 2 precedes thread 1 although its number is higher and it comes later in
    // the list.
    const QList<Event> result = events(threads);
    ASSERT_EQ(result.size(), 3);
    EXPECT_TRUE(result[0].id.startsWith(u"deadline-0000000A-0000-4000-8000-000000000003"_s));
    EXPECT_TRUE(result[1].id.startsWith(u"deadline-0000000A-0000-4000-8000-000000000002"_s));
    EXPECT_TRUE(result[2].id.startsWith(u"stale-0000000A-0000-4000-8000-000000000001"_s));
    EXPECT_EQ(result[1].delivery, berlin(2025, 4, 9, 9));
    EXPECT_EQ(result[2].delivery, berlin(2025, 4, 9, 9));
}

TEST(ThreadNotificationEventTest, ADayReminderAndAStaleThresholdOnTheSameMorningMakeOneRequest) {
    // The reminder's day is 9 April; the thread becomes very stale at 07:30 on 10 April. Both are told at
    // 09:00 on 10 April, together.
    const WorkThread report =
        thread(1, ThreadReminder::day(2025, 4, 9), {draftSent(1, berlin(2025, 4, 3, 7, 30))});
    // The plan is made at noon on 9 April, before the shared delivery, with an empty ledger and
    // nothing posted. That makes it a regular request under the thread's own title, not a
    // catch-up.
    const ThreadNotificationPlan plan =
        ThreadNotificationPlan::make(events({report}), {}, {}, berlin(2025, 4, 9, 12), 48);
    ASSERT_EQ(plan.requests.size(), 1);
    EXPECT_EQ(plan.requests[0].title, u"Report 1"_s);
    EXPECT_EQ(plan.requests[0].body, u"Reminder; No update for 7 days"_s);
    EXPECT_EQ(plan.requests[0].delivery, berlin(2025, 4, 10, 9));
    // The shared request is named after its first event, and the reminder's identifier sorts ahead
    // of the stale one.
    EXPECT_TRUE(plan.requests[0].id.startsWith(u"vorla.attention.deadline-"_s));
}

} // namespace
} // namespace vorla::testing
