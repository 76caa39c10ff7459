/*
 * Picks the list screen's wording from the ListState and counts it is handed. The functions keep
 * nothing between calls, so a caller asks again after the query, the tag filter or the shown list
 * changes. Where showingResolved and showingSnoozed are both set, resolved wins, because it is
 * tested first.
 */
#include "Features/Overlay/Views/List/ThreadListText.h"

namespace vorla {

ThreadListText::EmptyState ThreadListText::emptyState(const ListState& state) {
    const bool narrowed = !state.query.isEmpty() || state.hasTagFilter;
    if (state.showingResolved) {
        return {QStringLiteral("vorla.resolved"),
                narrowed ? QStringLiteral("No matching resolved threads")
                         : QStringLiteral("No resolved threads"),
                narrowed ? QStringLiteral("Try another search or remove a tag filter.")
                         : QStringLiteral("Threads you resolve will appear here.")};
    }
    if (state.showingSnoozed) {
        return {QStringLiteral("moon.zzz"),
                narrowed ? QStringLiteral("No matching snoozed threads")
                         : QStringLiteral("No snoozed threads"),
                QStringLiteral("Snoozed threads return automatically when their time arrives.")};
    }
    // Only the open list gets this far. The empty icon doubles as a signal: ThreadRowDelegate
    // tests it to lay out one centred line in place of the icon, title and message.
    if (!state.query.isEmpty()) {
        return {QString(), QStringLiteral("No matching threads"), QString()};
    }
    return {QStringLiteral("vorla.thread"),
            state.hasTagFilter ? QStringLiteral("No matching threads") : QStringLiteral("No open threads"),
            state.hasTagFilter ? QStringLiteral("Remove a tag filter or create a thread in this group.")
                               : QStringLiteral("Type the work you want to keep track of.")};
}

// A query outranks the choice of list. With "tax" typed among resolved threads and one match, the
// text is "1 result"; with nothing typed, counts.resolved of 12 gives "12 resolved", whatever
// resultCount is.
QString ThreadListText::countText(const ListState& state, qsizetype resultCount,
                                  const ThreadListCounts& counts) {
    if (!state.query.isEmpty()) {
        return resultCount == 1 ? QStringLiteral("1 result") : QStringLiteral("%1 results").arg(resultCount);
    }
    if (state.showingResolved) {
        return QStringLiteral("%1 resolved").arg(counts.resolved);
    }
    if (state.showingSnoozed) {
        return QStringLiteral("%1 snoozed").arg(counts.snoozed);
    }
    return QStringLiteral("%1 open").arg(counts.open);
}

// Typing is offered as a way to create a thread only while the open list is shown.
QString ThreadListText::searchPlaceholder(const ListState& state) {
    if (state.showingResolved || state.showingSnoozed) {
        return searchAccessibilityLabel(state);
    }
    return QStringLiteral("Search threads, or type to create one");
}

QString ThreadListText::searchAccessibilityLabel(const ListState& state) {
    if (state.showingResolved) {
        return QStringLiteral("Search resolved threads");
    }
    if (state.showingSnoozed) {
        return QStringLiteral("Search snoozed threads");
    }
    return QStringLiteral("Search threads");
}

} // namespace vorla
