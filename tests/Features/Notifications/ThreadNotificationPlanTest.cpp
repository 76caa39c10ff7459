/*
 * Checks how a plan is made from the current events, the stored ledger, the ids of requests
 * already posted, the time and a limit. The plan names the requests that should stand, those to
 * withdraw, and the ledger to store. Single plans are checked directly; sequences run through
 * Centre, which applies each plan, records what it posts and delivers what falls due, so that the
 * next pass starts from the state the last one left. The closing tests hold
 * ThreadNotificationPlanner, which is kept across passes, to the result of a plan made afresh.
 */
#include "Features/Notifications/ThreadNotificationPlan.h"

#include "Foundation/Uuid.h"
#include "support/TestCalendar.h"
#include "support/TestThreads.h"

#include <QMap>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

using Event = ThreadNotificationEvent;

// Wednesday noon.
const Date now = berlin(2025, 4, 9, 12, 0);
// 21 hours after now, so it stands for a delivery that is still ahead.
const Date tomorrowMorning = berlin(2025, 4, 10, 9, 0);

QString title(int thread) {
    return u"Thread %1"_s.arg(thread);
}

// The identifier is made once from the thread and the delivery. A test that changes the delivery
// of the finished event keeps the old identifier, which is how an event is moved here.
Event reminder(int thread, Date delivery) {
    return {.id = u"deadline-%1-time-%2"_s.arg(uuid::upperText(fixedID(thread)))
                      .arg(delivery.secondsSinceReferenceDate()),
            .threadID = fixedID(thread),
            .kind = Event::Kind::reminder,
            .due = delivery,
            .delivery = delivery,
            .title = title(thread),
            .reason = u"Reminder"_s};
}

// The update number goes into the identifier. stale(1, at, 1) and stale(1, at, 2) are therefore
// different events of one thread, as after a new status update.
Event stale(int thread, Date delivery, int update = 1) {
    return {
        .id = u"stale-%1-%2"_s.arg(uuid::upperText(fixedID(thread)), uuid::upperText(fixedID(1000 + update))),
        .threadID = fixedID(thread),
        .kind = Event::Kind::stale,
        .due = delivery,
        .delivery = delivery,
        .title = title(thread),
        .reason = u"No update for 7 days"_s};
}

// A request is named after the event that sorts first in it, so the caller has to pass that one
// when a request holds several.
QString requestID(const Event& event) {
    return u"vorla.attention."_s + event.id;
}

QStringList ids(const QList<ThreadNotificationRequest>& requests) {
    QStringList result;
    for (const ThreadNotificationRequest& request : requests) {
        result.append(request.id);
    }
    return result;
}

// Plays the controller's part between passes: withdraws, stores the ledger, posts what is new or changed
// and records it; and plays the centre's part by delivering what falls due.
class Centre {
public:
    // The requests the desktop would be holding, by id. A delivered or withdrawn request leaves
    // this map, while its ledger entry stays until a later pass.
    QMap<QString, ThreadNotificationRequest> pending;
    ThreadNotificationLedger ledger;
    // Ids posted by the last pass alone, in the order of the plan. An empty list means that pass
    // left the posted requests as they were.
    QStringList added;

    // When given, every pass also asks it, and its plan must be the one made afresh.
    ThreadNotificationPlanner* planner = nullptr;

    // One round of the controller. The order matters: the plan is made from the old ledger and the
    // old pending ids, then requests are withdrawn, then the plan's ledger replaces the old one,
    // and last the posted requests are entered in it. The plan returned is from before these
    // entries, so its ledger can differ from the member.
    ThreadNotificationPlan pass(const QList<Event>& events, Date at, qsizetype limit = 48) {
        // The list needs a name because both iterators of the set's constructor must come from the
        // same list, and each call of keys() makes a new one.
        const QList<QString> keys = pending.keys();
        const QSet<QString> pendingIDs(keys.cbegin(), keys.cend());
        ThreadNotificationPlan plan = ThreadNotificationPlan::make(events, ledger, pendingIDs, at, limit);
        if (planner != nullptr) {
            EXPECT_EQ(planner->plan(events, ledger, pendingIDs, at, limit), plan);
        }
        for (const QString& id : plan.cancellations) {
            pending.remove(id);
        }
        ledger = plan.ledger;
        added.clear();
        for (const ThreadNotificationRequest& request : plan.requests) {
            const auto posted = pending.constFind(request.id);
            const auto entry = ledger.scheduled.constFind(request.id);
            // A request is left alone if the posted texts are the same and the ledger has the same
            // delivery. A missing entry or a changed delivery posts it again, and insert then
            // replaces the older request under that id.
            if (posted != pending.cend() && posted->title == request.title && posted->body == request.body &&
                entry != ledger.scheduled.cend() && entry->delivery == request.delivery) {
                continue;
            }
            pending.insert(request.id, request);
            ledger.scheduled.insert(request.id, {request.eventIDs, request.delivery, request.isCatchUp});
            added.append(request.id);
        }
        return plan;
    }

    // Includes a request due at the given moment itself. The ledger is left untouched on purpose:
    // an entry that is recorded but no longer pending, with its moment past, is what tells the
    // next pass that its events were delivered. The ids come back in the order of the map, by id
    // and not by delivery.
    QStringList deliverUntil(Date moment) {
        QStringList delivered;
        for (auto request = pending.begin(); request != pending.end();) {
            if (request->delivery <= moment) {
                delivered.append(request.key());
                // erase returns the following element, so the loop moves on here or in the else
                // branch and has no step in its head.
                request = pending.erase(request);
            } else {
                ++request;
            }
        }
        return delivered;
    }

    // Sends the ledger through its stored form, as a new start of the application would. Pending
    // requests stay, since the desktop holds them on its own.
    void restart() {
        ledger = ThreadNotificationLedger::fromJson(ledger.toJson()).value_or(ThreadNotificationLedger{});
    }
};

TEST(ThreadNotificationPlanTest, NothingToTellGivesAnEmptyPlan) {
    EXPECT_EQ(ThreadNotificationPlan::make({}, {}, {}, now, 48), ThreadNotificationPlan{});
}

TEST(ThreadNotificationPlanTest, OneThreadsEventsAtOneMomentShareARequest) {
    const Event deadline = reminder(1, tomorrowMorning);
    const Event overdue = stale(1, tomorrowMorning);
    // The stale event is passed first, yet the reminder has to lead the ids and the body, so the
    // grouping cannot rest on the order of the input.
    const ThreadNotificationPlan plan = ThreadNotificationPlan::make({overdue, deadline}, {}, {}, now, 48);

    ASSERT_EQ(plan.requests.size(), 1);
    const ThreadNotificationRequest& request = plan.requests.first();
    EXPECT_EQ(request.id, requestID(deadline));
    EXPECT_EQ(request.eventIDs, (QStringList{deadline.id, overdue.id}));
    EXPECT_EQ(request.threadIDs, QList<QUuid>{fixedID(1)});
    EXPECT_EQ(request.title, u"Thread 1"_s);
    EXPECT_EQ(request.body, u"Reminder; No update for 7 days"_s);
    EXPECT_EQ(request.delivery, tomorrowMorning);
    EXPECT_FALSE(request.isCatchUp);
    EXPECT_TRUE(plan.cancellations.isEmpty());
    // Planning alone records nothing. The entry is made once the request has been posted.
    EXPECT_EQ(plan.ledger, ThreadNotificationLedger{});
}

TEST(ThreadNotificationPlanTest, ThreadsAtOneMomentAreSeparateAheadAndCombinedWhenDue) {
    struct Case {
        const char* name;
        Date delivery;
        QStringList titles;
        QStringList bodies;
        QList<Date> deliveries;
    };
    // Ahead of time each thread has its own request. Once the moment is reached, all of them go
    // into one catch-up, delivered one second after now. The last case sets the boundary: a
    // delivery equal to now is already due.
    const Case cases[] = {
        {"future",
         tomorrowMorning,
         {u"Thread 1"_s, u"Thread 2"_s},
         {u"Reminder"_s, u"No update for 7 days"_s},
         {tomorrowMorning, tomorrowMorning}},
        {"past",
         now.addingSeconds(-3600),
         {u"2 threads need attention"_s},
         {u"Thread 1: Reminder\nThread 2: No update for 7 days"_s},
         {now.addingSeconds(1)}},
        {"exactly now",
         now,
         {u"2 threads need attention"_s},
         {u"Thread 1: Reminder\nThread 2: No update for 7 days"_s},
         {now.addingSeconds(1)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ThreadNotificationPlan plan = ThreadNotificationPlan::make(
            {stale(2, test.delivery), reminder(1, test.delivery)}, {}, {}, now, 48);
        QStringList titles, bodies;
        QList<Date> deliveries;
        for (const ThreadNotificationRequest& request : plan.requests) {
            titles.append(request.title);
            bodies.append(request.body);
            deliveries.append(request.delivery);
            EXPECT_EQ(request.isCatchUp, test.delivery <= now);
        }
        EXPECT_EQ(titles, test.titles);
        EXPECT_EQ(bodies, test.bodies);
        EXPECT_EQ(deliveries, test.deliveries);
    }
}

TEST(ThreadNotificationPlanTest, CatchUpListsFiveThreadsByIdThenCountsTheRest) {
    struct Case {
        int threads;
        QString title;
        QString lastLine;
    };
    // Five threads fill five lines. From the sixth on, the body has five lines and a count, so
    // seven threads give "And 2 more." and six lines in all.
    const Case cases[] = {
        {5, u"5 threads need attention"_s, u"Thread 5: No update for 7 days"_s},
        {6, u"6 threads need attention"_s, u"And 1 more."_s},
        {7, u"7 threads need attention"_s, u"And 2 more."_s},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.threads);
        // Deliveries run against the thread order, so the lines can only follow the thread ids.
        QList<Event> events;
        for (int thread = 1; thread <= test.threads; ++thread) {
            events.append(stale(thread, now.addingSeconds(-3600.0 * thread)));
        }
        // A second event for thread 3, and the earliest of all. It joins the line of its thread,
        // so there is one event id more than there are threads, while the title still counts
        // threads.
        events.append(reminder(3, now.addingSeconds(-86400)));
        const ThreadNotificationPlan plan = ThreadNotificationPlan::make(events, {}, {}, now, 48);

        ASSERT_EQ(plan.requests.size(), 1);
        const ThreadNotificationRequest& request = plan.requests.first();
        EXPECT_TRUE(request.isCatchUp);
        EXPECT_EQ(request.delivery, now.addingSeconds(1));
        EXPECT_EQ(request.title, test.title);
        EXPECT_EQ(request.threadIDs.size(), test.threads);
        EXPECT_EQ(request.eventIDs.size(), test.threads + 1);
        const QStringList lines = request.body.split(u'\n');
        ASSERT_EQ(lines.size(), std::min(test.threads, 6));
        EXPECT_EQ(lines.first(), u"Thread 1: No update for 7 days"_s);
        EXPECT_EQ(lines[2], u"Thread 3: Reminder; No update for 7 days"_s);
        EXPECT_EQ(lines.last(), test.lastLine);
    }
}

TEST(ThreadNotificationPlanTest, LimitKeepsTheEarliestAndLeavesTheRestFresh) {
    QList<Event> events;
    for (int thread = 1; thread <= 60; ++thread) {
        // Thread 1 is delivered last, after 60 hours, and thread 60 first, after one hour. The 48
        // earliest are thus threads 60 down to 13, which are events[59] down to events[12].
        events.append(reminder(thread, now.addingSeconds(3600.0 * (61 - thread))));
    }
    Centre centre;
    const ThreadNotificationPlan plan = centre.pass(events, now);
    ASSERT_EQ(plan.requests.size(), 48);
    EXPECT_EQ(plan.requests.first().id, requestID(events[59]));
    EXPECT_EQ(plan.requests.last().id, requestID(events[12]));
    // Events beyond the limit must not be marked as told, or they would never be posted.
    EXPECT_TRUE(plan.ledger.consumedEventIDs.isEmpty());

    // Once the 48 are delivered, the 12 beyond the limit are posted: they were never lost.
    const Date later = now.addingSeconds(3600.0 * 48);
    EXPECT_EQ(centre.deliverUntil(later).size(), 48);
    const ThreadNotificationPlan next = centre.pass(events, later);
    // The first 48 are now in the ledger but no longer pending, so they count as told. That makes
    // room for threads 12 down to 1, of which events[11] is due first, an hour from this moment.
    EXPECT_EQ(next.ledger.consumedEventIDs.size(), 48);
    ASSERT_EQ(next.requests.size(), 12);
    EXPECT_EQ(centre.added.size(), 12);
    EXPECT_EQ(next.requests.first().id, requestID(events[11]));
}

// The limit falls among the threads of one moment: those with the least names are kept, whichever order
// the events come in.
TEST(ThreadNotificationPlanTest, LimitWithinOneMomentKeepsTheLeastNames) {
    // With a limit of four, the reminder of thread 9 after one hour takes the first place and
    // three remain for the six requests after two hours. "deadline-" sorts before "stale-", so the
    // reminders of threads 1, 3 and 5 get them. The stale event of thread 9 after three hours is
    // left out.
    const Date moment = now.addingSeconds(7200);
    QList<Event> events = {reminder(9, now.addingSeconds(3600)), stale(9, now.addingSeconds(10800))};
    for (int thread = 1; thread <= 6; ++thread) {
        events.append(thread % 2 == 0 ? stale(thread, moment) : reminder(thread, moment));
    }
    QStringList atTheMoment;
    for (const Event& event : events.sliced(2)) {
        atTheMoment.append(requestID(event));
    }
    std::ranges::sort(atTheMoment);
    const QStringList expected = QStringList{requestID(events[0])} + atTheMoment.first(3);
    QList<Event> reversed = events;
    std::ranges::reverse(reversed);
    for (const QList<Event>& given : {events, reversed}) {
        EXPECT_EQ(ids(ThreadNotificationPlan::make(given, {}, {}, now, 4).requests), expected);
    }
}

TEST(ThreadNotificationPlanTest, ZeroLimitWithdrawsOnlyTheApplicationsRequests) {
    const QSet<QString> pending = {u"vorla.attention.b"_s, u"other.app"_s, u"vorla.attention.a"_s};
    // One event is ahead and one is due, and neither may get a request: the limit holds for the
    // catch-up as well. The id without the application's prefix is not withdrawn, and the others
    // come back sorted although the set has no order.
    const ThreadNotificationPlan plan =
        ThreadNotificationPlan::make({reminder(1, tomorrowMorning), stale(2, now)}, {}, pending, now, 0);
    EXPECT_TRUE(plan.requests.isEmpty());
    EXPECT_EQ(plan.cancellations, (QStringList{u"vorla.attention.a"_s, u"vorla.attention.b"_s}));
}

TEST(ThreadNotificationPlanTest, DeliveredEventsAreConsumedAndPendingOnesRetained) {
    const Date first = now.addingSeconds(600);
    const Date second = now.addingSeconds(7200);
    const QList<Event> events = {reminder(1, first), stale(2, second)};
    Centre centre;
    centre.pass(events, now);
    EXPECT_EQ(centre.added, (QStringList{requestID(events[0]), requestID(events[1])}));

    // Nothing changed: both requests stay exactly as posted.
    ThreadNotificationPlan plan = centre.pass(events, now.addingSeconds(60));
    EXPECT_TRUE(centre.added.isEmpty());
    EXPECT_TRUE(plan.cancellations.isEmpty());
    EXPECT_EQ(plan.requests.size(), 2);

    // The first moment passed but the centre still holds the request: it is kept and tells nothing yet.
    plan = centre.pass(events, first.addingSeconds(30));
    EXPECT_TRUE(centre.added.isEmpty());
    EXPECT_TRUE(plan.ledger.consumedEventIDs.isEmpty());
    EXPECT_EQ(ids(plan.requests), (QStringList{requestID(events[0]), requestID(events[1])}));

    // Delivered: its event is told for good, also after a restart.
    EXPECT_EQ(centre.deliverUntil(first.addingSeconds(30)), QStringList{requestID(events[0])});
    plan = centre.pass(events, first.addingSeconds(60));
    // The ledger lists this request, the centre no longer holds it and its moment is past, so its
    // event moves to the consumed ones and its entry goes.
    EXPECT_EQ(plan.ledger.consumedEventIDs, QSet<QString>{events[0].id});
    EXPECT_EQ(plan.ledger.scheduled.keys(), QStringList{requestID(events[1])});
    EXPECT_EQ(ids(plan.requests), QStringList{requestID(events[1])});
    EXPECT_TRUE(centre.added.isEmpty());

    centre.restart();
    // The first event is still in the list and its moment is past. If the ledger had lost the
    // consumed id on the way through JSON, this pass would announce it again as a catch-up.
    plan = centre.pass(events, first.addingSeconds(120));
    EXPECT_EQ(ids(plan.requests), QStringList{requestID(events[1])});
    EXPECT_TRUE(centre.added.isEmpty());
}

TEST(ThreadNotificationPlanTest, CatchUpKeepsItsMomentUntilDeliveredAndThenConsumes) {
    const QList<Event> events = {stale(1, now.addingSeconds(-86400)), stale(2, now.addingSeconds(-600)),
                                 stale(3, now.addingSeconds(-30))};
    Centre centre;
    ThreadNotificationPlan plan = centre.pass(events, now);
    ASSERT_EQ(plan.requests.size(), 1);
    EXPECT_EQ(plan.requests.first().title, u"3 threads need attention"_s);

    // A catch-up made afresh at this time would be set for 1.5 seconds after now. The posted one
    // keeps its moment, otherwise frequent passes would push it back again and again and it would
    // never be delivered.
    plan = centre.pass(events, now.addingSeconds(0.5));
    ASSERT_EQ(plan.requests.size(), 1);
    EXPECT_EQ(plan.requests.first().delivery, now.addingSeconds(1));
    EXPECT_TRUE(plan.requests.first().isCatchUp);
    EXPECT_TRUE(centre.added.isEmpty());

    centre.deliverUntil(now.addingSeconds(1));
    plan = centre.pass(events, now.addingSeconds(60));
    EXPECT_TRUE(plan.requests.isEmpty());
    // One request told all three events, so all three are consumed together.
    EXPECT_EQ(plan.ledger.consumedEventIDs.size(), 3);
    EXPECT_TRUE(plan.ledger.scheduled.isEmpty());
}

TEST(ThreadNotificationPlanTest, ChangedEventsReplaceTheirRequests) {
    Centre centre;
    const Event before = stale(1, tomorrowMorning, 1);
    // The reminder of thread 2 is the same in all three passes. The lists of posted and withdrawn
    // requests below name thread 1 alone, which shows that an unrelated request is left in peace.
    centre.pass({before, reminder(2, tomorrowMorning)}, now);

    // A new status update: the old stale event vanishes and its request is withdrawn.
    const Event updated = stale(1, tomorrowMorning.addingSeconds(86400 * 7), 2);
    ThreadNotificationPlan plan = centre.pass({updated, reminder(2, tomorrowMorning)}, now);
    EXPECT_EQ(plan.cancellations, QStringList{requestID(before)});
    EXPECT_EQ(centre.added, QStringList{requestID(updated)});

    // A new threshold moves the event but keeps its identifier: re-posted under it, not withdrawn, and the
    // old entry stays until the controller replaces it.
    Event moved = updated;
    moved.delivery = updated.delivery.addingSeconds(86400);
    plan = centre.pass({moved, reminder(2, tomorrowMorning)}, now);
    EXPECT_TRUE(plan.cancellations.isEmpty());
    // Title and body are unchanged. What makes pass post again is this older delivery in the
    // entry, which differs from the planned one.
    EXPECT_EQ(plan.ledger.scheduled.value(requestID(updated)).delivery, updated.delivery);
    EXPECT_EQ(centre.added, QStringList{requestID(updated)});
    EXPECT_EQ(centre.ledger.scheduled.value(requestID(updated)).delivery, moved.delivery);
}

TEST(ThreadNotificationPlanTest, AnEventJoiningAPostedGroupIsFoldedIn) {
    Centre centre;
    const Event overdue = stale(1, tomorrowMorning);
    centre.pass({overdue}, now);

    const Event deadline = reminder(1, tomorrowMorning);
    const ThreadNotificationPlan plan = centre.pass({overdue, deadline}, now);
    ASSERT_EQ(plan.requests.size(), 1);
    // The reminder sorts ahead of the stale event and so gives the group a new name. The request
    // under the old name has to be withdrawn, or the stale event would be told twice.
    EXPECT_EQ(plan.requests.first().id, requestID(deadline));
    EXPECT_EQ(plan.requests.first().eventIDs, (QStringList{deadline.id, overdue.id}));
    EXPECT_EQ(plan.cancellations, QStringList{requestID(overdue)});
    // The old entry leaves with its request, and the new one is recorded after posting, so the
    // plan's own ledger has none.
    EXPECT_TRUE(plan.ledger.scheduled.isEmpty());
}

TEST(ThreadNotificationPlanTest, EntriesThatNoLongerFitAreNotRetained) {
    const Event due = stale(1, now.addingSeconds(-60));
    const Event ahead = reminder(2, tomorrowMorning);
    using Scheduled = ThreadNotificationLedger::Scheduled;
    struct Case {
        const char* name;
        QString id;
        Scheduled entry;
    };
    // Each entry breaks one condition for being kept: it has no events, it names an event that is
    // no longer in the list, it is a catch-up although its event is ahead, or its delivery, five
    // seconds from now, is not the event's.
    const Case cases[] = {
        {"empty entry", u"vorla.attention.x"_s, Scheduled{{}, tomorrowMorning, false}},
        {"vanished event", requestID(ahead), Scheduled{{ahead.id, u"gone"_s}, tomorrowMorning, false}},
        {"catch-up of a future event", requestID(ahead), Scheduled{{ahead.id}, now, true}},
        {"regular entry at another moment", requestID(ahead),
         Scheduled{{ahead.id}, now.addingSeconds(5), false}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ThreadNotificationLedger ledger;
        ledger.scheduled.insert(test.id, test.entry);
        // The id is passed as pending too, so the entry is turned down for what it holds and not
        // because its request is gone.
        const ThreadNotificationPlan plan =
            ThreadNotificationPlan::make({due, ahead}, ledger, {test.id}, now, 48);
        // Both events are planned afresh: a catch-up for the due one, a regular request for the other.
        ASSERT_EQ(plan.requests.size(), 2);
        EXPECT_TRUE(plan.requests[0].isCatchUp);
        EXPECT_EQ(plan.requests[0].delivery, now.addingSeconds(1));
        EXPECT_EQ(plan.requests[1], (ThreadNotificationRequest{requestID(ahead),
                                                               {ahead.id},
                                                               {fixedID(2)},
                                                               u"Thread 2"_s,
                                                               u"Reminder"_s,
                                                               tomorrowMorning,
                                                               false}));
        // The id of the future event is planned again, so its old entry stays until the new
        // request is recorded. Nothing is planned under the first case's id, and its entry is
        // dropped.
        EXPECT_EQ(plan.ledger.scheduled.contains(test.id), test.id == requestID(ahead));
    }
}

// Nothing but the clock changes between the passes, and the plan still must: a request the desktop let go
// before its moment tells its event once the moment passes, and an event beyond the limit comes due.
TEST(ThreadNotificationPlanTest, PlannerFollowsTheClockAlone) {
    const Event ahead = reminder(1, now.addingSeconds(60));
    const Event later = reminder(2, now.addingSeconds(120));
    ThreadNotificationLedger dropped;
    // The ledger has the request as posted, but the calls below pass no pending ids, as if the
    // desktop had let it go.
    dropped.scheduled.insert(requestID(ahead), {{ahead.id}, ahead.delivery, false});
    struct Case {
        const char* name;
        QList<Event> events;
        ThreadNotificationLedger ledger;
        qsizetype limit;
    };
    const Case cases[] = {
        {"dropped before its moment", {ahead}, dropped, 48},
        {"beyond the limit", {ahead, later}, {}, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // One planner serves all four times of a case. A new one for each time would have no
        // earlier plan to hold on to and would prove nothing.
        ThreadNotificationPlanner planner;
        // Events, ledger and limit stay the same. The first two times lie before both moments, the
        // third after the one at 60 seconds, the last after both.
        for (const Date at : {now, now.addingSeconds(30), now.addingSeconds(90), now.addingSeconds(180)}) {
            EXPECT_EQ(planner.plan(test.events, test.ledger, {}, at, test.limit),
                      ThreadNotificationPlan::make(test.events, test.ledger, {}, at, test.limit));
        }
    }
}

// The kept plan must be the one made afresh after any sequence of passes: the clock creeping or jumping
// across deliveries, events coming, going and moving, requests delivered, restarts, a changing limit.
TEST(ThreadNotificationPlanTest, PlannerAgreesWithAFreshPlanAfterAnySequence) {
    // The fixed seed lets a failing step, named by the trace, be met again on the next run of the
    // same build. pick gives a number from 0 to count - 1.
    std::mt19937 random(7);
    const auto pick = [&](int count) { return int(random() % unsigned(count)); };
    // Two possible events per thread, each absent or present at some delivery.
    constexpr int threadCount = 6;
    // Even slots hold reminders and odd ones stale events, and slot / 2 + 1 is the thread. Slot 5,
    // for example, is the stale event of thread 3. With twelve slots a limit of 48 is never
    // reached.
    QList<std::optional<Event>> pool(2 * threadCount);
    Date at = now;
    qsizetype limit = 48;
    QList<Event> events;
    // Rebuilds the list by delivery and then by identifier. It has to run after a change to the
    // pool, since passes use the list and not the pool.
    const auto gather = [&] {
        events.clear();
        for (const std::optional<Event>& event : pool) {
            if (event) {
                events.append(*event);
            }
        }
        std::ranges::sort(events, [](const Event& first, const Event& second) {
            return std::pair(first.delivery, first.id) < std::pair(second.delivery, second.id);
        });
    };
    ThreadNotificationPlanner planner;
    Centre centre;
    centre.planner = &planner;
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        switch (pick(6)) {
        case 0:
            // The clock stands still in one case out of three and otherwise moves up to 210.5
            // seconds. The half second can fall inside the one second that a catch-up waits. Time
            // never runs backwards.
            at = at.addingSeconds(pick(3) == 0 ? 0 : 30.0 * pick(8) + pick(2) * 0.5);
            break;
        case 1:
        case 2: {
            const int slot = pick(int(pool.size()));
            // From five minutes ago to ten minutes ahead, so new and moved events can be due at
            // once or still to come.
            const Date delivery = at.addingSeconds(60.0 * (pick(16) - 5));
            if (pool[slot] && pick(3) == 0) {
                pool[slot].reset();
            } else if (pool[slot]) {
                // Moves the event under its old identifier, so a request already posted for it no
                // longer matches.
                pool[slot]->delivery = delivery;
            } else {
                pool[slot] = slot % 2 == 0 ? reminder(slot / 2 + 1, delivery) : stale(slot / 2 + 1, delivery);
            }
            gather();
            break;
        }
        case 3:
            // Delivery happens in this step alone. Until it comes up, requests whose moment has
            // passed stay pending, and passes have to cope with that as well.
            centre.deliverUntil(at);
            break;
        case 4:
            // The planner lives on while the ledger is replaced by its reread copy, so what it
            // keeps must still agree with an equal ledger.
            centre.restart();
            break;
        default:
            // A small limit leaves events unposted, whose moments passing change the plan by themselves.
            limit = pick(3) == 0 ? 48 : 1 + pick(3);
            break;
        }
        // Every step ends in a pass, which compares the kept plan with a fresh one before it
        // changes anything.
        centre.pass(events, at, limit);
        // Stops at the first step that fails, since the later steps could repeat the same mismatch
        // up to 2000 times and bury it.
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace vorla::testing
