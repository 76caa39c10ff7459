#pragma once

#include <QString>
#include <QStringView>

namespace vorla::keyGlyphs {

// Vorla's texts name keys with the Mac's modifier glyphs ("⌘K", "Undo with ⌘Z."). On Linux every text
// that shows a key passes through here, so a user reads the names on their own keyboard: ⌘ is Ctrl,
// ⌥ is Alt, ⌃ is Super and ⇧ is Shift, each followed by "+" and always in the order Qt and KDE use
// (Ctrl, Alt, Shift, Super, then the key): "⇧⌘P" reads "Ctrl+Shift+P". Other glyphs (↩ ⇥ ⌫ ↑ ↓, "esc")
// stay.
QString linuxText(QStringView text);

} // namespace vorla::keyGlyphs
