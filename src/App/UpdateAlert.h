#pragma once

#include "Platform/SoftwareUpdater.h"

namespace vorla {

// Tells the user what an update check found; for a newer release it offers to open its download page.
class UpdateAlert {
public:
    static void show(const UpdateCheckOutcome& outcome);
};

} // namespace vorla
