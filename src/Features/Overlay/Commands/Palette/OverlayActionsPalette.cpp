/*
 * Filters a fixed list of actions by the query and tracks the selection by id instead of by
 * position. Every change of query rebuilds the matches from the full list and then picks the
 * selection anew, so rows hidden by one query return with the next.
 */
#include "Features/Overlay/Commands/Palette/OverlayActionsPalette.h"

#include <algorithm>

namespace vorla {

OverlayActionsPalette::OverlayActionsPalette(QList<OverlayAction> actions)
    : m_actions(std::move(actions))
    , m_matches(m_actions) {
    selectFirstRunnable();
}

void OverlayActionsPalette::setQuery(const QString& query) {
    m_query = query;
    m_matches.clear();
    std::ranges::copy_if(m_actions, std::back_inserter(m_matches),
                         [&query](const OverlayAction& action) { return action.matches(query); });
    selectFirstRunnable();
}

std::optional<OverlayAction> OverlayActionsPalette::selected() const {
    if (!m_selectedID) {
        return std::nullopt;
    }
    const auto found = std::ranges::find(m_matches, *m_selectedID, &OverlayAction::id);
    return found != m_matches.end() && found->isRunnable() ? std::optional(*found) : std::nullopt;
}

void OverlayActionsPalette::select(const QString& id) {
    const auto found = std::ranges::find(m_matches, id, &OverlayAction::id);
    if (found != m_matches.end() && found->isRunnable()) {
        m_selectedID = id;
    }
}

void OverlayActionsPalette::moveSelection(int offset) {
    QList<QString> runnable;
    for (const OverlayAction& action : m_matches) {
        if (action.isRunnable()) {
            runnable.append(action.id);
        }
    }
    if (runnable.isEmpty()) {
        return;
    }
    const qsizetype count = runnable.size();
    const qsizetype at = m_selectedID ? runnable.indexOf(*m_selectedID) : -1;
    const qsizetype from = at >= 0 ? at : (offset > 0 ? -1 : 0);
    // Adding count keeps the dividend from going negative for a step of -1. With three runnable
    // rows, +1 from index 2 gives 6 % 3 = 0 and -1 from index 0 gives 2 % 3 = 2; without a
    // selection, +1 gives 0 and -1 gives 2.
    m_selectedID = runnable.at((from + offset + count) % count);
}

void OverlayActionsPalette::selectFirstRunnable() {
    const auto first = std::ranges::find_if(m_matches, &OverlayAction::isRunnable);
    m_selectedID = first != m_matches.end() ? std::optional(first->id) : std::nullopt;
}

} // namespace vorla
