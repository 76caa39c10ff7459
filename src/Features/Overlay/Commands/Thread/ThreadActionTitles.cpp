/*
 * Picks row titles from a thread's current state, so that a label names what the row would do
 * next.
 */
#include "Features/Overlay/Commands/Thread/ThreadActionTitles.h"

namespace vorla::threadActionTitles {

QString reminder(const WorkThread& thread) {
    return thread.reminder ? QStringLiteral("Edit reminder…") : QStringLiteral("Set reminder…");
}

QString snooze(const WorkThread& thread, Date now) {
    // A snooze that has run out counts as none: one until 9:00 gives the edit title at 8:59 and
    // the plain one from 9:00 on.
    return thread.snoozedUntil && now < *thread.snoozedUntil ? QStringLiteral("Edit snooze…")
                                                             : QStringLiteral("Snooze…");
}

QString resolve(const WorkThread& thread) {
    return thread.isResolved() ? QStringLiteral("Reopen with a status") : QStringLiteral("Resolve");
}

QString switchTurn(ThreadTurn turn) {
    // The title names the state after the switch, so theirs gives "My turn".
    return QStringLiteral("Switch to ") +
           (turn == ThreadTurn::theirs ? QStringLiteral("My turn") : QStringLiteral("Waiting"));
}

} // namespace vorla::threadActionTitles
