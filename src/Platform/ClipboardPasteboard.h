#pragma once

#include "Features/Overlay/Session/Pasteboard.h"

class QClipboard;

namespace vorla {

// The desktop's clipboard.
class ClipboardPasteboard : public Pasteboard {
public:
    explicit ClipboardPasteboard(QClipboard& clipboard);

    std::optional<QString> text() const override;
    // Reads the clipboard back: the write only counts when the text is really there.
    [[nodiscard]] bool setText(const QString& text) override;

private:
    QClipboard& m_clipboard;
};

} // namespace vorla
