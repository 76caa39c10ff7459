#include "Features/Overlay/Session/List/ReviewPosition.h"

#include <algorithm>

namespace vorla {

namespace {

QList<ListedThread> matchesInSection(const QList<ListedThread>& matches, ThreadSection section) {
    QList<ListedThread> kept;
    std::ranges::copy_if(matches, std::back_inserter(kept),
                         [section](const ListedThread& match) { return match.section() == section; });
    return kept;
}

} // namespace

std::optional<ReviewPosition> ReviewPosition::of(const QList<ListedThread>& matches, const QUuid& id,
                                                 bool searching) {
    const auto found =
        std::ranges::find_if(matches, [&id](const ListedThread& match) { return match.id() == id; });
    if (found == matches.end()) {
        return std::nullopt;
    }
    if (searching) {
        return ReviewPosition{Search{std::distance(matches.begin(), found)}};
    }
    // Filters and list switches keep the sections.
    const ThreadSection section = found->section();
    const auto index = std::count_if(
        matches.begin(), found, [section](const ListedThread& match) { return match.section() == section; });
    return ReviewPosition{Section{section, index}};
}

std::optional<QUuid> ReviewPosition::next(const std::optional<ReviewPosition>& position,
                                          const QList<ListedThread>& matches) {
    if (matches.isEmpty()) {
        return std::nullopt;
    }
    if (!position) {
        return matches.first().id();
    }
    if (const auto* search = std::get_if<Search>(&position->value)) {
        return matches.at(std::min(search->index, matches.size() - 1)).id();
    }
    const auto& place = std::get<Section>(position->value);
    const QList<ListedThread> section = matchesInSection(matches, place.section);
    if (place.index < section.size()) {
        return section.at(place.index).id();
    }
    const auto later = std::ranges::find_if(matches, [&place](const ListedThread& match) {
        return static_cast<int>(match.section()) > static_cast<int>(place.section);
    });
    if (later != matches.end()) {
        return later->id();
    }
    return section.isEmpty() ? matches.last().id() : section.last().id();
}

} // namespace vorla
