/*
 * Picks the wording, colour and order of the responsibility choices by comparing a turn with the
 * current one. The functions keep no state, and an empty current turn means there is nothing to
 * compare with.
 */
#include "Features/Overlay/Views/Thread/StatusComposerText.h"

#include "DesignSystem/VorlaColor.h"
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"

#include <algorithm>

namespace vorla {

QString StatusComposerText::responsibilityLabel(ThreadTurn turn, std::optional<ThreadTurn> current) {
    const bool mine = turn == ThreadTurn::mine;
    if (!current) {
        return mine ? QStringLiteral("My turn") : QStringLiteral("Waiting");
    }
    if (turn == *current) {
        return mine ? QStringLiteral("Keep my turn") : QStringLiteral("Keep waiting");
    }
    return mine ? QStringLiteral("Take over") : QStringLiteral("Hand off");
}

QColor StatusComposerText::selectionColor(ThreadTurn turn, std::optional<ThreadTurn> current,
                                          const QPalette& palette) {
    // With no current turn neither choice counts as keeping it, so both get their turn colour.
    if (current && turn == *current) {
        return VorlaColor::label(palette);
    }
    return ThreadDetailControlsStyle::turnColor(turn, palette);
}

QList<ThreadTurn> StatusComposerText::optionOrder(std::optional<ThreadTurn> current) {
    QList<ThreadTurn> order(allThreadTurns.begin(), allThreadTurns.end());
    if (current) {
        // Moves the current turn to the front and leaves the rest in the order of allThreadTurns;
        // without a current turn that order stands unchanged.
        std::stable_partition(order.begin(), order.end(), [&](ThreadTurn turn) { return turn == *current; });
    }
    return order;
}

QString StatusComposerText::placeholder(bool reopening, bool creating) {
    if (reopening) {
        return QStringLiteral("What brings this back?");
    }
    return creating ? QStringLiteral("Where does this stand?") : QStringLiteral("What just happened?");
}

} // namespace vorla
