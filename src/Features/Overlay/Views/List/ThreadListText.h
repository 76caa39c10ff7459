#pragma once

#include "Features/Threads/ThreadMatching.h"

#include <QString>
#include <optional>

namespace vorla {

// The fixed texts of the list screen that depend on which list is shown and what is typed.
class ThreadListText {
public:
    struct ListState {
        QString query = {};
        bool hasTagFilter = false;
        bool showingResolved = false;
        bool showingSnoozed = false;
    };

    // What the list shows when nothing matches. No icon and no message for a search of the open list.
    struct EmptyState {
        QString icon; // "vorla.resolved", "moon.zzz", "vorla.thread", or empty
        QString title;
        QString message;
        friend bool operator==(const EmptyState&, const EmptyState&) = default;
    };

    static EmptyState emptyState(const ListState& state);
    // The header's count: the number of results while searching, else how many threads the shown list has
    // in the whole store (tag filters do not narrow it).
    static QString countText(const ListState& state, qsizetype resultCount, const ThreadListCounts& counts);
    static QString searchPlaceholder(const ListState& state);
    static QString searchAccessibilityLabel(const ListState& state);
};

} // namespace vorla
