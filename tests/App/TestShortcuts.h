#pragma once

#include "Features/Settings/OverlayShortcut.h"

namespace vorla::testing {

// The shortcuts the hot key and shortcut tests register: the default Alt+Space and Ctrl+Alt+K.
inline const OverlayShortcut optionSpace = OverlayShortcut::defaultShortcut();
inline const OverlayShortcut controlOptionK{40, KeyModifier::control | KeyModifier::option,
                                            QStringLiteral("K")};

} // namespace vorla::testing
