/*
 * Holds one entry per thread that has an end by snoozeEnd(), both when adding and removing, so
 * replace() needs `before` exactly as it was last counted.
 */
#include "Features/Threads/ThreadSnoozeEnds.h"

#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadModels.h"

namespace vorla {

namespace {

// A resolved thread keeps its snooze, but it no longer ends for anyone.
std::optional<Date> snoozeEnd(const WorkThread& thread) {
    return thread.isResolved() ? std::nullopt : thread.snoozedUntil;
}

} // namespace

ThreadSnoozeEnds::ThreadSnoozeEnds(const ThreadList& threads) {
    for (const WorkThread& thread : threads) {
        insert(thread);
    }
}

void ThreadSnoozeEnds::replace(const WorkThread& before, const WorkThread& after) {
    // Resolving a snoozed thread turns its end into none, so its entry is erased and nothing is
    // inserted.
    if (snoozeEnd(before) != snoozeEnd(after)) {
        erase(before);
        insert(after);
    }
}

std::optional<Date> ThreadSnoozeEnds::next(Date after) const {
    // With ends 3, 5 and 5, a moment of 3 gives 5, and a moment of 5 gives none.
    const auto end = m_ends.upper_bound(after);
    return end == m_ends.cend() ? std::nullopt : std::optional(*end);
}

void ThreadSnoozeEnds::insert(const WorkThread& thread) {
    if (const std::optional<Date> end = snoozeEnd(thread)) {
        m_ends.insert(*end);
    }
}

void ThreadSnoozeEnds::erase(const WorkThread& thread) {
    if (const std::optional<Date> end = snoozeEnd(thread)) {
        // Erasing by iterator removes a single entry; erasing by value would also drop other
        // threads' equal ends.
        if (const auto found = m_ends.find(*end); found != m_ends.end()) {
            m_ends.erase(found);
        }
    }
}

} // namespace vorla
