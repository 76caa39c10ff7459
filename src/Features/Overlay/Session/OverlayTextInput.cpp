/*
 * Compares two field inputs, checking the selections first and the texts only when those match.
 */
#include "Features/Overlay/Session/OverlayTextInput.h"

#include "Foundation/Unicode.h"

namespace vorla {

bool operator==(const OverlayTextInput& first, const OverlayTextInput& second) {
    return first.selection == second.selection && unicode::canonicallyEqual(first.text, second.text);
}

} // namespace vorla
