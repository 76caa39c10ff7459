#pragma once

namespace vorla {

// The state of the app's login item as the desktop's login-item service reports it.
enum class LoginItemStatus {
    notRegistered,
    enabled,
    // Registered, but the desktop's own startup settings keep it from running.
    requiresApproval,
    // Registered for a program that is no longer where the item points.
    notFound,
};

} // namespace vorla
