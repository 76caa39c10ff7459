#pragma once

#include "Features/Threads/ThreadMatching.h"
#include "Features/Threads/ThreadModels.h"

#include <QList>
#include <QUuid>
#include <optional>
#include <variant>

namespace vorla {

// Where a thread stood in the list when the user took it up: its index among the matches of its own section,
// or, while a text query was active, its index in the whole match list. No equality.
struct ReviewPosition {
    struct Section {
        ThreadSection section = ThreadSection::yourTurn;
        qsizetype index = 0;
    };
    struct Search {
        qsizetype index = 0;
    };

    std::variant<Section, Search> value;

    // Where the thread stands among the matches; a typed query makes it a search position. None when the
    // thread is not listed.
    static std::optional<ReviewPosition> of(const ListedThreads& matches, const QUuid& id, bool searching);
    // The thread to select once the reviewed one has left the list: normally the one that followed it.
    // Without a position, the first match; none when nothing is listed.
    static std::optional<QUuid> next(const std::optional<ReviewPosition>& position,
                                     const ListedThreads& matches);
};

} // namespace vorla
