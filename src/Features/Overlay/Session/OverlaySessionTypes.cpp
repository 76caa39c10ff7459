/*
 * Compares notices by id, undo offer and text, where different Unicode forms of the same text
 * count as equal.
 */
#include "Features/Overlay/Session/OverlaySessionTypes.h"

#include "Foundation/Unicode.h"

namespace vorla {

bool operator==(const OverlayNotice& first, const OverlayNotice& second) {
    return first.id == second.id && first.offersDraftUndo == second.offersDraftUndo &&
           unicode::canonicallyEqual(first.text, second.text);
}

} // namespace vorla
