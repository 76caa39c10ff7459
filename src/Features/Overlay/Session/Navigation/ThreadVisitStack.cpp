#include "Features/Overlay/Session/Navigation/ThreadVisitStack.h"

#include <algorithm>

namespace vorla {

std::optional<ThreadVisit> ThreadVisitStack::pop(const std::function<bool(const QUuid&)>& exists) {
    while (!m_visits.isEmpty()) {
        ThreadVisit visit = m_visits.takeLast();
        const std::optional<QUuid> sourceID = visit.screen.detailID();
        if (!sourceID || exists(*sourceID)) {
            return visit;
        }
    }
    return std::nullopt;
}

bool ThreadVisitStack::leftThread(const std::function<bool(const QUuid&)>& matches) const {
    return std::ranges::any_of(m_visits, [&matches](const ThreadVisit& visit) {
        const std::optional<QUuid> sourceID = visit.screen.detailID();
        return sourceID && matches(*sourceID);
    });
}

} // namespace vorla
