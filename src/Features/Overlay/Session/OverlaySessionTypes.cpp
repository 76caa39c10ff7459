#include "Features/Overlay/Session/OverlaySessionTypes.h"

#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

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
    const ThreadSection section = found->thread.section();
    const auto index = std::count_if(matches.begin(), found, [section](const ListedThread& match) {
        return match.thread.section() == section;
    });
    return ReviewPosition{Section{section, index}};
}

bool operator==(const OverlayNotice& first, const OverlayNotice& second) {
    return first.id == second.id && first.offersDraftUndo == second.offersDraftUndo &&
           unicode::canonicallyEqual(first.text, second.text);
}

} // namespace vorla
