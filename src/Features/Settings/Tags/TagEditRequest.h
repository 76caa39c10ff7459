#pragma once

#include "Features/Threads/ThreadModels.h"

namespace vorla {

// What the Tags page asks the tag editor to do: the tag as it was when the user chose the action, and
// the action.
struct TagEditRequest {
    enum class Operation { rename, merge };

    WorkTag tag;
    Operation operation;

    friend bool operator==(const TagEditRequest&, const TagEditRequest&) = default;
};

} // namespace vorla
