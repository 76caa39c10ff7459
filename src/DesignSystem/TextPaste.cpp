/*
 * Routes pasted text through one replaceable reader. An event filter on a line edit catches the
 * paste keys and the middle button's release before the field handles them, asks the reader for
 * the text and inserts it. For a widget that hands over mime data, the data is first matched
 * against the clipboard and the selection: a match goes to the reader, anything else is read from
 * the data itself.
 */
#include "DesignSystem/TextPaste.h"

#include "Foundation/PastedText.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace vorla::textPaste {

namespace {

std::optional<QString> qtClipboardText(QClipboard::Mode mode) {
    return pastedText::of(QGuiApplication::clipboard()->mimeData(mode));
}

// Holds the Qt reader from the first call on, so there is something to call before setReader has
// run.
Reader& reader() {
    static Reader installed = &qtClipboardText;
    return installed;
}

// Takes the paste keys and the middle button's paste of one field.
class LineEditPaste final : public QObject {
public:
    // The field is the filter's parent and deletes it, so nobody else has to keep or free it.
    explicit LineEditPaste(QLineEdit& field)
        : QObject(&field)
        , m_field(field) {
        field.installEventFilter(this);
    }

protected:
    // Only input events are looked at: the field's own state is not read while it is being taken down.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_field) {
            return false;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) && !m_field.isReadOnly()) {
            paste(QClipboard::Clipboard);
            // True keeps the event from the field, which would otherwise paste again by its own
            // reading. That holds even when the reader had no text.
            return true;
        }
        // Inserting replaces a selection, so this branch drops it first and the text is added at
        // the caret.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection() && !m_field.isReadOnly()) {
            // The press put the caret where the pointer is.
            m_field.deselect();
            paste(QClipboard::Selection);
            return true;
        }
        return false;
    }

private:
    void paste(QClipboard::Mode mode) {
        if (const std::optional<QString> pasted = text(mode)) {
            m_field.insert(*pasted);
        }
    }

    QLineEdit& m_field;
};

} // namespace

void setReader(Reader newReader) {
    // Calling an empty std::function throws, so an empty reader is exchanged for the Qt one.
    reader() = newReader ? std::move(newReader) : Reader(&qtClipboardText);
}

std::optional<QString> text(QClipboard::Mode mode) {
    return reader()(mode);
}

namespace {

std::optional<QClipboard::Mode> clipboardModeOf(const QMimeData* data) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    if (data == nullptr) {
        return std::nullopt;
    }
    // Matched by address, not by content: a drop carrying the same text as the clipboard is still
    // read directly.
    if (data == clipboard.mimeData(QClipboard::Clipboard)) {
        return QClipboard::Clipboard;
    }
    if (clipboard.supportsSelection() && data == clipboard.mimeData(QClipboard::Selection)) {
        return QClipboard::Selection;
    }
    return std::nullopt;
}

} // namespace

bool isClipboardData(const QMimeData* data) {
    return clipboardModeOf(data).has_value();
}

std::optional<QString> textOf(const QMimeData* data) {
    if (const std::optional<QClipboard::Mode> mode = clipboardModeOf(data)) {
        return text(*mode);
    }
    return pastedText::of(data);
}

void pasteThroughReader(QLineEdit& field) {
    new LineEditPaste(field);
}

} // namespace vorla::textPaste
