#pragma once

#include "Features/Overlay/Session/OverlaySessionTypes.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vorla {

// The composer's own undo and redo steps, taken back before anything is saved. Each side keeps its most
// recent step last. No equality.
class DraftHistory {
public:
    using Direction = UndoDirection;

    // A new step drops the oldest beyond this many and every redo step.
    static constexpr qsizetype limit = 100;

    const QList<DraftHistoryEntry>& steps(Direction direction) const {
        return direction == Direction::undo ? m_undo : m_redo;
    }
    bool canStep(Direction direction) const { return !steps(direction).isEmpty(); }
    // The name of the step the direction takes next; none when there is none.
    std::optional<QString> actionName(Direction direction) const;
    // Whether the direction's next step left exactly this status text: once the user has typed since, the
    // text's own undo comes first.
    bool precedesText(Direction direction, const QString& statusText) const;

    void record(const DraftHistoryEntry& entry);
    // Takes the direction's last step and keeps on the other side the step that reverses it, made by
    // `reverse` from the taken one; no limit applies there. None when the direction has no step.
    std::optional<DraftHistoryEntry>
    take(Direction direction, const std::function<DraftHistoryEntry(const DraftHistoryEntry&)>& reverse);
    void clear();

private:
    QList<DraftHistoryEntry> m_undo;
    QList<DraftHistoryEntry> m_redo;
};

} // namespace vorla
