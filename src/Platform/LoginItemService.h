#pragma once

#include "Features/Settings/LoginItemStatus.h"

#include <QString>
#include <expected>

namespace vorla {

// The desktop's record of what starts when the user signs in, for this application only.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    virtual LoginItemStatus status() const = 0;
    // The errors are the system's own descriptions of what failed.
    [[nodiscard]] virtual std::expected<void, QString> registerItem() = 0;
    [[nodiscard]] virtual std::expected<void, QString> unregisterItem() = 0;

    // Whether the desktop has its own startup-applications settings, which openSettings() opens.
    virtual bool canOpenSettings() const = 0;
    virtual void openSettings() = 0;
};

} // namespace vorla
