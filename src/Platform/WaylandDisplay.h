#pragma once

namespace vorla::wayland {

// Whether Qt's Wayland platform plugin is installed: without it Qt aborts the process when asked for it,
// so the app asks first and can say what is missing.
bool hasPlatformPlugin();

} // namespace vorla::wayland
