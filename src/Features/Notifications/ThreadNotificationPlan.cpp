#include "Features/Notifications/ThreadNotificationPlan.h"

#include "Foundation/Uuid.h"

#include <QHash>
#include <algorithm>
#include <span>
#include <tuple>
#include <vector>

namespace vorla {

namespace {

using Event = ThreadNotificationEvent;

// The future events of one thread with one delivery moment share a request.
struct Group {
    QUuid threadID;
    Date delivery;

    friend bool operator==(const Group&, const Group&) = default;
};

size_t qHash(const Group& group, size_t seed = 0) {
    return qHashMulti(seed, group.threadID, group.delivery.secondsSinceReferenceDate());
}

QString reasons(const QList<const Event*>& events) {
    QStringList texts;
    for (const Event* event : events) {
        texts.append(event->reason);
    }
    return texts.join(QStringLiteral("; "));
}

ThreadNotificationRequest request(QList<const Event*> events, Date delivery, bool isCatchUp) {
    std::ranges::sort(events, [](const Event* first, const Event* second) { return first->id < second->id; });

    struct ThreadGroup {
        QUuid threadID;
        QString idText;
        QList<const Event*> events;
    };
    // A catch-up may gather thousands of threads, so each event finds its thread's group by hash.
    QList<ThreadGroup> threads;
    QHash<QUuid, qsizetype> groupIndex;
    for (const Event* event : events) {
        auto index = groupIndex.constFind(event->threadID);
        if (index == groupIndex.cend()) {
            index = groupIndex.insert(event->threadID, threads.size());
            threads.append(ThreadGroup{event->threadID, uuid::upperText(event->threadID), {}});
        }
        threads[*index].events.append(event);
    }
    std::ranges::sort(threads, {}, &ThreadGroup::idText);

    ThreadNotificationRequest result;
    result.id = ThreadNotificationRequest::idPrefix + events.first()->id;
    for (const Event* event : events) {
        result.eventIDs.append(event->id);
    }
    for (const ThreadGroup& thread : threads) {
        result.threadIDs.append(thread.threadID);
    }
    if (threads.size() == 1) {
        result.title = events.first()->title;
        result.body = reasons(events);
    } else {
        constexpr qsizetype shownThreads = 5;
        result.title = QString::number(threads.size()) + QStringLiteral(" threads need attention");
        QStringList lines;
        for (const ThreadGroup& thread : threads.first(std::min(threads.size(), shownThreads))) {
            lines.append(thread.events.first()->title + QStringLiteral(": ") + reasons(thread.events));
        }
        if (threads.size() > shownThreads) {
            lines.append(QStringLiteral("And %1 more.").arg(threads.size() - shownThreads));
        }
        result.body = lines.join(QLatin1Char('\n'));
    }
    result.delivery = delivery;
    result.isCatchUp = isCatchUp;
    return result;
}

// The ids of the events told: those the ledger keeps, and those of requests that left the centre after their
// moment came, which were delivered (`delivered`, some of them perhaps told before).
struct Told {
    QSet<QString> ids;
    QStringList delivered;
};

Told toldEvents(const ThreadNotificationLedger& ledger, const QSet<QString>& pendingIDs, Date now) {
    Told told{ledger.consumedEventIDs, {}};
    for (auto entry = ledger.scheduled.cbegin(); entry != ledger.scheduled.cend(); ++entry) {
        if (entry->delivery <= now && !pendingIDs.contains(entry.key())) {
            for (const QString& id : entry->eventIDs) {
                // Inserting copies the shared set of every event told so far, tens of thousands in a large
                // store: only an event told for the first time is worth that.
                if (!std::as_const(told.ids).contains(id)) {
                    told.ids.insert(id);
                }
                told.delivered.append(id);
            }
        }
    }
    return told;
}

// The events not told yet, in their given order and by id.
struct FreshEvents {
    const QList<const Event*>& list;
    const QHash<QString, const Event*>& byID;
};

// The requests of one pass, and the events they already tell.
struct PlannedRequests {
    QList<ThreadNotificationRequest> requests;
    QSet<QString> claimed;

    void claim(ThreadNotificationRequest request) {
        for (const QString& id : request.eventIDs) {
            claimed.insert(id);
        }
        requests.append(std::move(request));
    }
};

// The stored entry's events when every one of them is fresh, unclaimed and still fits the entry; else none.
QList<const Event*> fittingEvents(const ThreadNotificationLedger::Scheduled& entry, const FreshEvents& fresh,
                                  const QSet<QString>& claimed, Date now) {
    // A stored entry is not trusted to list an event once.
    const QSet<QString> entryIDs(entry.eventIDs.cbegin(), entry.eventIDs.cend());
    QList<const Event*> listed;
    for (const QString& id : entryIDs) {
        const Event* event = fresh.byID.value(id);
        if (!event || claimed.contains(id)) {
            return {};
        }
        const bool fits = entry.isCatchUp ? event->delivery <= now : event->delivery == entry.delivery;
        if (!fits) {
            return {};
        }
        listed.append(event);
    }
    return listed;
}

// The fresh events of every thread and moment a posted request stands for, in their given order: one walk
// over all events serves every request, however many are posted.
QHash<Group, QList<const Event*>> postedGroups(const ThreadNotificationLedger& ledger,
                                               const FreshEvents& fresh) {
    QHash<Group, QList<const Event*>> groups;
    for (const ThreadNotificationLedger::Scheduled& entry : ledger.scheduled) {
        const Event* first =
            entry.isCatchUp || entry.eventIDs.isEmpty() ? nullptr : fresh.byID.value(entry.eventIDs.first());
        if (first) {
            groups.insert(Group{first->threadID, entry.delivery}, {});
        }
    }
    if (groups.isEmpty()) {
        return groups;
    }
    for (const Event* event : fresh.list) {
        if (const auto group = groups.find(Group{event->threadID, event->delivery}); group != groups.end()) {
            group->append(event);
        }
    }
    return groups;
}

// Posted requests stay as long as their events still fit them.
void keepScheduled(PlannedRequests& planned, const ThreadNotificationLedger& ledger, const FreshEvents& fresh,
                   Date now) {
    const QHash<Group, QList<const Event*>> posted = postedGroups(ledger, fresh);
    for (const ThreadNotificationLedger::Scheduled& entry : ledger.scheduled) {
        const QList<const Event*> listed = fittingEvents(entry, fresh, planned.claimed, now);
        if (listed.isEmpty()) {
            continue;
        }
        if (entry.isCatchUp) {
            // A catch-up keeps its first moment, so a pending one is not pushed back on every pass.
            planned.claim(request(listed, entry.delivery, true));
            continue;
        }
        // Events that have since joined the thread's group at this moment are folded in.
        const QUuid threadID = fresh.byID.value(entry.eventIDs.first())->threadID;
        QList<const Event*> group;
        for (const Event* event : posted.value(Group{threadID, entry.delivery})) {
            if (!planned.claimed.contains(event->id)) {
                group.append(event);
            }
        }
        planned.claim(request(group, entry.delivery, false));
    }
}

// Events whose moment passed untold are caught up together at once; the others wait in one request per
// thread and moment. Of those, only the `limit` earliest can be among the `limit` earliest requests of the
// plan, so only they are made: a large store has thousands waiting. Tells whether it made a catch-up.
bool planUnclaimed(PlannedRequests& planned, const FreshEvents& fresh, Date now, qsizetype limit) {
    QList<const Event*> due;
    std::vector<const Event*> future;
    for (const Event* event : fresh.list) {
        if (planned.claimed.contains(event->id)) {
            continue;
        }
        if (event->delivery <= now) {
            due.append(event);
        } else {
            future.push_back(event);
        }
    }
    if (!due.isEmpty()) {
        planned.requests.append(request(due, now.addingSeconds(1), true));
    }
    // Ordered by moment and thread, the events of a group lie side by side: sorting pointers costs far less
    // than a hash of lists when thousands wait. Events come ordered by moment already, so only those of one
    // moment need sorting by thread.
    const auto byDelivery = [](const Event* first, const Event* second) {
        return first->delivery < second->delivery;
    };
    if (!std::ranges::is_sorted(future, byDelivery)) {
        std::ranges::stable_sort(future, byDelivery);
    }
    // A request is named after the least identifier of its events, and the plan orders by delivery, then
    // name.
    struct Waiting {
        Date delivery;
        QString firstID;
        std::span<const Event* const> events;
    };
    // Only the moments up to the one that completes `limit` groups can hold the `limit` earliest.
    std::vector<Waiting> waiting;
    for (auto moment = future.begin(); moment != future.end() && std::ssize(waiting) < limit;) {
        const auto momentEnd = std::find_if(
            moment, future.end(), [&](const Event* event) { return event->delivery != (*moment)->delivery; });
        std::sort(moment, momentEnd,
                  [](const Event* first, const Event* second) { return first->threadID < second->threadID; });
        for (auto begin = moment; begin != momentEnd;) {
            const auto end = std::find_if(
                begin, momentEnd, [&](const Event* event) { return event->threadID != (*begin)->threadID; });
            const auto first = std::min_element(
                begin, end, [](const Event* one, const Event* other) { return one->id < other->id; });
            waiting.push_back({(*begin)->delivery, (*first)->id, std::span<const Event* const>(begin, end)});
            begin = end;
        }
        moment = momentEnd;
    }
    const auto earliest = waiting.begin() + std::clamp<qsizetype>(limit, 0, std::ssize(waiting));
    std::ranges::partial_sort(waiting, earliest, {},
                              [](const Waiting& group) { return std::tie(group.delivery, group.firstID); });
    for (auto group = waiting.begin(); group != earliest; ++group) {
        planned.requests.append(
            request(QList<const Event*>(group->events.begin(), group->events.end()), group->delivery, false));
    }
    return !due.isEmpty();
}

// Earliest delivery first. Identifiers are distinct, so this order does not depend on how the maps above
// were walked.
void sortByDelivery(QList<ThreadNotificationRequest>& requests) {
    std::ranges::sort(requests,
                      [](const ThreadNotificationRequest& first, const ThreadNotificationRequest& second) {
                          if (first.delivery != second.delivery) {
                              return first.delivery < second.delivery;
                          }
                          return first.id < second.id;
                      });
}

// The application's pending requests that the plan no longer holds, ascending.
QStringList withdrawn(const QSet<QString>& pendingIDs, const QSet<QString>& requestIDs) {
    QStringList ids;
    for (const QString& id : pendingIDs) {
        if (id.startsWith(ThreadNotificationRequest::idPrefix) && !requestIDs.contains(id)) {
            ids.append(id);
        }
    }
    std::ranges::sort(ids);
    return ids;
}

// The first moment after `now` at which a comparison of a delivery with the clock turns: the plan made at
// `now` stands until then, unless it made a fresh catch-up, whose delivery follows the clock itself.
Date standsUntil(const QList<Event>& events, const ThreadNotificationLedger& ledger, Date now,
                 bool madeCatchUp) {
    if (madeCatchUp) {
        return now;
    }
    Date until = Date::distantFuture();
    for (const Event& event : events) {
        if (event.delivery > now && event.delivery < until) {
            until = event.delivery;
        }
    }
    for (const ThreadNotificationLedger::Scheduled& entry : ledger.scheduled) {
        if (entry.delivery > now && entry.delivery < until) {
            until = entry.delivery;
        }
    }
    return until;
}

struct StandingPlan {
    ThreadNotificationPlan plan;
    Date until;
};

StandingPlan makePlan(const QList<Event>& events, QSet<QString> told, const FreshEvents& fresh,
                      const ThreadNotificationLedger& ledger, const QSet<QString>& pendingIDs, Date now,
                      qsizetype limit) {
    PlannedRequests planned;
    keepScheduled(planned, ledger, fresh, now);
    const bool madeCatchUp = planUnclaimed(planned, fresh, now, limit);
    QList<ThreadNotificationRequest>& requests = planned.requests;
    sortByDelivery(requests);
    // Requests beyond the limit are neither posted nor consumed; their events come back on a later pass.
    requests.resize(std::clamp<qsizetype>(limit, 0, requests.size()));

    ThreadNotificationPlan plan;
    QSet<QString> requestIDs;
    for (const ThreadNotificationRequest& kept : requests) {
        requestIDs.insert(kept.id);
    }
    plan.cancellations = withdrawn(pendingIDs, requestIDs);
    plan.ledger.consumedEventIDs = std::move(told);
    // Entries of new, rebuilt or moved requests are written by the controller once the centre accepts them.
    for (auto entry = ledger.scheduled.cbegin(); entry != ledger.scheduled.cend(); ++entry) {
        if (requestIDs.contains(entry.key())) {
            plan.ledger.scheduled.insert(entry.key(), entry.value());
        }
    }
    plan.requests = std::move(requests);
    return {std::move(plan), standsUntil(events, ledger, now, madeCatchUp)};
}

} // namespace

// The events not told yet, of the events it keeps.
struct ThreadNotificationPlanner::Fresh {
    QList<Event> events; // what `list` and `byID` point into
    QList<const Event*> list;
    QHash<QString, const Event*> byID;

    Fresh(const QList<Event>& all, const QSet<QString>& told)
        : events(all) {
        for (const Event& event : events) {
            if (!told.contains(event.id)) {
                list.append(&event);
                byID.insert(event.id, &event);
            }
        }
    }

    void forget(const QStringList& told) {
        QSet<QString> gone;
        for (const QString& id : told) {
            if (byID.remove(id)) {
                gone.insert(id);
            }
        }
        if (!gone.isEmpty()) {
            list.removeIf([&](const Event* event) { return gone.contains(event->id); });
        }
    }
};

ThreadNotificationPlanner::ThreadNotificationPlanner() = default;
ThreadNotificationPlanner::~ThreadNotificationPlanner() = default;

ThreadNotificationPlan ThreadNotificationPlan::make(const QList<ThreadNotificationEvent>& events,
                                                    const ThreadNotificationLedger& ledger,
                                                    const QSet<QString>& pendingIDs, Date now,
                                                    qsizetype limit) {
    return ThreadNotificationPlanner().plan(events, ledger, pendingIDs, now, limit);
}

const ThreadNotificationPlan& ThreadNotificationPlanner::plan(const QList<ThreadNotificationEvent>& events,
                                                              const ThreadNotificationLedger& ledger,
                                                              const QSet<QString>& pendingIDs, Date now,
                                                              qsizetype limit) {
    // Lists and sets that share their data compare in one step, so a pass over what the last one left
    // costs next to nothing here.
    const bool stands = m_last && now >= m_last->now && now < m_last->until && limit == m_last->limit &&
                        pendingIDs == m_last->pendingIDs && ledger == m_last->ledger &&
                        events == m_last->events;
    if (!stands) {
        Told told = toldEvents(ledger, pendingIDs, now);
        // A large store has tens of thousands of told events, and looking every event up among them was most
        // of a pass. While the events are those of the last pass and the ledger's told are those its plan
        // left, only what was delivered since is told besides.
        const bool follows =
            m_fresh && events == m_fresh->events && ledger.consumedEventIDs == m_plan.ledger.consumedEventIDs;
        if (follows) {
            m_fresh->forget(told.delivered);
        } else {
            m_fresh = std::make_unique<Fresh>(events, told.ids);
        }
        StandingPlan made = makePlan(events, std::move(told.ids), FreshEvents{m_fresh->list, m_fresh->byID},
                                     ledger, pendingIDs, now, limit);
        m_last = Inputs{events, ledger, pendingIDs, now, made.until, limit};
        m_plan = std::move(made.plan);
    }
    return m_plan;
}

} // namespace vorla
