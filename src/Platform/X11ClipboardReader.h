#pragma once

#include <QClipboard>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace vorla {

// Reads the text another X client holds on the clipboard or in the primary selection, over a connection of
// its own. Qt's clipboard waits five seconds on every request to an owner that does not answer, and one
// paste makes several; this asks once for each form of text and gives up after its patience, so a paste
// from a stuck program costs a moment instead of half a minute. The app is not answering meanwhile, so the
// patience is short.
class X11ClipboardReader {
public:
    // Connects to the display the environment names when it first reads; without one, every read finds
    // nothing.
    X11ClipboardReader();
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

    // The owner's text: UTF-8 text, else Latin-1 text, else the first URL of a URI list. None when nothing
    // owns the selection, when the owner offers no text, and when it does not answer within the patience.
    // An owner that answered may take a few seconds over each part of a long text.
    std::optional<QString> text(QClipboard::Mode mode, std::chrono::milliseconds patience) const;

private:
    struct Display;
    // The connection, made again when the last one failed or broke.
    const Display* display() const;

    mutable std::unique_ptr<Display> m_display;
};

} // namespace vorla
