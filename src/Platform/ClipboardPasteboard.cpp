#include "Platform/ClipboardPasteboard.h"

#include "Foundation/PastedText.h"
#include "Platform/X11ClipboardReader.h"

#include <QGuiApplication>
#include <QMimeData>

namespace vorla {

namespace {

// Long enough for any program that is working to answer, short enough that the app, which answers nothing
// meanwhile, is soon back.
constexpr std::chrono::milliseconds ownerPatience{500};

} // namespace

ClipboardPasteboard::ClipboardPasteboard(QClipboard& clipboard)
    : m_clipboard(clipboard) {}

ClipboardPasteboard::~ClipboardPasteboard() = default;

std::optional<QString> ClipboardPasteboard::text(QClipboard::Mode mode) const {
    const bool ownedHere =
        mode == QClipboard::Selection ? m_clipboard.ownsSelection() : m_clipboard.ownsClipboard();
    if (ownedHere || QGuiApplication::platformName() != u"xcb") {
        return pastedText::of(m_clipboard.mimeData(mode));
    }
    if (!m_reader) {
        m_reader = std::make_unique<X11ClipboardReader>();
    }
    return m_reader->text(mode, ownerPatience);
}

bool ClipboardPasteboard::setText(const QString& text) {
    m_clipboard.setText(text);
    return this->text() == text;
}

} // namespace vorla
