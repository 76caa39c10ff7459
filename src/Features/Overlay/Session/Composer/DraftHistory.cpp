/*
 * Keeps undo and redo as two stacks whose newest step is last: record pushes onto undo and empties
 * redo, while take pops one side and pushes the reversing step onto the other.
 */
#include "Features/Overlay/Session/Composer/DraftHistory.h"

#include "Foundation/Unicode.h"

namespace vorla {

std::optional<QString> DraftHistory::actionName(Direction direction) const {
    const QList<DraftHistoryEntry>& side = steps(direction);
    return side.isEmpty() ? std::nullopt : std::optional(side.last().actionName);
}

bool DraftHistory::precedesText(Direction direction, const QString& statusText) const {
    const QList<DraftHistoryEntry>& side = steps(direction);
    return !side.isEmpty() && unicode::canonicallyEqual(side.last().resultingText, statusText);
}

void DraftHistory::record(const DraftHistoryEntry& entry) {
    m_undo.append(entry);
    // One removal is enough. take moves a step across without raising the total of both sides, and
    // record empties redo, so undo holds at most 100 steps before the append.
    if (m_undo.size() > limit) {
        m_undo.removeFirst();
    }
    m_redo.clear();
}

std::optional<DraftHistoryEntry>
DraftHistory::take(Direction direction,
                   const std::function<DraftHistoryEntry(const DraftHistoryEntry&)>& reverse) {
    QList<DraftHistoryEntry>& source = direction == Direction::undo ? m_undo : m_redo;
    QList<DraftHistoryEntry>& target = direction == Direction::undo ? m_redo : m_undo;
    if (source.isEmpty()) {
        return std::nullopt;
    }
    const DraftHistoryEntry entry = source.takeLast();
    target.append(reverse(entry));
    return entry;
}

void DraftHistory::clear() {
    m_undo.clear();
    m_redo.clear();
}

} // namespace vorla
