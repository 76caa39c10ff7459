/*
 * Notes where a thread stood so that, once it has moved or gone, the one that took its place can
 * be selected. A search notes the row in the whole list, and an unsearched list notes the section
 * and the place in it.
 */
#include "Features/Overlay/Session/List/ReviewPosition.h"

#include <algorithm>

namespace vorla {

std::optional<ReviewPosition> ReviewPosition::of(const ListedThreads& matches, const QUuid& id,
                                                 bool searching) {
    const std::optional<qsizetype> found = matches.indexOf(id);
    if (!found) {
        return std::nullopt;
    }
    if (searching) {
        return ReviewPosition{Search{*found}};
    }
    // Filters and list switches keep the sections.
    const ThreadSection section = matches.at(*found).section();
    // Counts the rows of the same section above the thread. As the second waiting thread below two
    // others of yours, it gets index 1, not 3.
    qsizetype index = 0;
    for (qsizetype row = 0; row < *found; ++row) {
        index += matches.at(row).section() == section ? 1 : 0;
    }
    return ReviewPosition{Section{section, index}};
}

std::optional<QUuid> ReviewPosition::next(const std::optional<ReviewPosition>& position,
                                          const ListedThreads& matches) {
    if (matches.isEmpty()) {
        return std::nullopt;
    }
    if (!position) {
        return matches.first().id();
    }
    if (const auto* search = std::get_if<Search>(&position->value)) {
        // Row 4 of a list that has shrunk to three threads becomes row 2, its last.
        return matches.at(std::min(search->index, matches.size() - 1)).id();
    }
    // The thread at the same place of its section; past the section's end, the first thread of a later
    // section, else the section's last.
    const auto& place = std::get<Section>(position->value);
    std::optional<QUuid> sectionLast;
    qsizetype inSection = 0;
    for (const ListedThread& match : matches) {
        if (match.section() == place.section) {
            // When the thread has left its section, the one after it has moved up to the same
            // index.
            if (inSection++ == place.index) {
                return match.id();
            }
            sectionLast = match.id();
        }
    }
    for (const ListedThread& match : matches) {
        // Relies on the numeric order of ThreadSection matching the order of the sections in the
        // list.
        if (static_cast<int>(match.section()) > static_cast<int>(place.section)) {
            return match.id();
        }
    }
    // With the noted section empty and nothing after it, only earlier sections remain, so the last
    // listed thread is the nearest.
    return sectionLast ? sectionLast : matches.last().id();
}

} // namespace vorla
