#pragma once

#include "Features/Overlay/Session/Pasteboard.h"

#include <QClipboard>
#include <memory>

namespace vorla {

class X11ClipboardReader;

// The desktop's clipboard. What another program holds is asked of it with little patience, so a program
// that never answers cannot stall a paste; what this process holds, or the whole clipboard off X11, comes
// from Qt.
class ClipboardPasteboard : public Pasteboard {
public:
    explicit ClipboardPasteboard(QClipboard& clipboard);
    ~ClipboardPasteboard() override;

    std::optional<QString> text() const override { return text(QClipboard::Clipboard); }
    // The text a paste from the clipboard or the primary selection inserts (Foundation/PastedText.h).
    std::optional<QString> text(QClipboard::Mode mode) const;
    // Reads the clipboard back: the write only counts when the text is really there.
    [[nodiscard]] bool setText(const QString& text) override;

private:
    QClipboard& m_clipboard;
    // Connected on the first read of another program's clipboard.
    mutable std::unique_ptr<X11ClipboardReader> m_reader;
};

} // namespace vorla
