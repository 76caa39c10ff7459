#pragma once

#include <QUuid>
#include <any>
#include <optional>

namespace vorla {

// A screen the user left by following a thread link. The navigation keeps it to return to without knowing
// what it restores: the thread whose screen it was (none for any other screen), and what the flows captured
// across the features to bring that screen back, which only they read. No equality.
struct ThreadVisit {
    std::optional<QUuid> threadID;
    std::any leftState;
};

} // namespace vorla
