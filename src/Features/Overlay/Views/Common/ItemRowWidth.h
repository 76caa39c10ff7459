#pragma once

class QStyleOptionViewItem;

namespace vorla {

// The width a list row has: its rectangle's once laid out; while the list measures its rows, the width of
// the list's viewport.
int itemRowWidth(const QStyleOptionViewItem& option);

} // namespace vorla
