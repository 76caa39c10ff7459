#include "Platform/ClipboardPasteboard.h"

#include <QClipboard>
#include <QMimeData>

namespace vorla {

ClipboardPasteboard::ClipboardPasteboard(QClipboard& clipboard)
    : m_clipboard(clipboard) {}

std::optional<QString> ClipboardPasteboard::text() const {
    const QMimeData* data = m_clipboard.mimeData();
    return data && data->hasText() ? std::optional(data->text()) : std::nullopt;
}

bool ClipboardPasteboard::setText(const QString& text) {
    m_clipboard.setText(text);
    return this->text() == text;
}

} // namespace vorla
