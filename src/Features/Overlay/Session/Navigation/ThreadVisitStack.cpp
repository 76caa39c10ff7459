/*
 * Searches the visits left behind, from the newest when popping, with the caller's test deciding
 * about threads.
 */
#include "Features/Overlay/Session/Navigation/ThreadVisitStack.h"

#include <algorithm>

namespace vorla {

std::optional<ThreadVisit> ThreadVisitStack::pop(const std::function<bool(const QUuid&)>& exists) {
    while (!m_visits.isEmpty()) {
        ThreadVisit visit = m_visits.takeLast();
        // A visit without a thread is returned unasked; the check also keeps an empty ID from
        // being dereferenced.
        if (!visit.threadID || exists(*visit.threadID)) {
            return visit;
        }
    }
    return std::nullopt;
}

bool ThreadVisitStack::leftThread(const std::function<bool(const QUuid&)>& matches) const {
    return std::ranges::any_of(m_visits, [&matches](const ThreadVisit& visit) {
        return visit.threadID && matches(*visit.threadID);
    });
}

} // namespace vorla
