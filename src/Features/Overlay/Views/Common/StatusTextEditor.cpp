#include "Features/Overlay/Views/Common/StatusTextEditor.h"

#include "DesignSystem/TextPaste.h"
#include "DesignSystem/TextWrapping.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Foundation/PastedText.h"

#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace vorla {

namespace {

bool selectionFits(const TextRange& selection, const QString& text) {
    return selection.location >= 0 && selection.length >= 0 && selection.end() <= text.size();
}

} // namespace

StatusTextEditor::StatusTextEditor(TextInputBinding input, PasteHandler handlePaste, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_input(std::move(input))
    , m_handlePaste(std::move(handlePaste)) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setBackgroundVisible(false);
    setUndoRedoEnabled(true);
    // The first character sits at the top-left corner, in line with the labels beside the editor.
    document()->setDocumentMargin(0);
    // The editor counts its lines as fitting only when they leave one spare pixel; the viewport reaches
    // that pixel past the editor's bottom edge, so text of exactly the editor's height never scrolls.
    constexpr int sparePixel = 1;
    setViewportMargins(0, 0, 0, -sparePixel);
    setContentsMargins(0, 0, 0, 0);
    setFont(VorlaFont::system(15));
    setAccessibleName(QStringLiteral("Status update"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    applyColors();

    // Before the changed text is laid out, which a long paste makes costly in the wrong mode.
    connect(document(), &QTextDocument::contentsChange, this, [this] { textWrapping::apply(*document()); });
    connect(this, &QPlainTextEdit::textChanged, this, &StatusTextEditor::publish);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &StatusTextEditor::publish);
    connect(this, &QPlainTextEdit::selectionChanged, this, &StatusTextEditor::publish);
    m_input.observe(this, [this] { refresh(); });
    refresh();
}

OverlayTextInput StatusTextEditor::currentInput() const {
    const QTextCursor cursor = textCursor();
    const qsizetype start = cursor.selectionStart();
    return {toPlainText(), {start, cursor.selectionEnd() - start}};
}

void StatusTextEditor::refresh() {
    if (m_isPublishing) {
        return;
    }
    m_isUpdating = true;
    const OverlayTextInput input = m_input.get();
    if (toPlainText() != input.text) {
        // Replacing the text empties the undo history: undo never reaches back across a value the session
        // put in, such as a reset composer or a restored draft.
        setPlainText(input.text);
        updateGeometry();
    }
    if (currentInput().selection != input.selection && selectionFits(input.selection, input.text)) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(static_cast<int>(input.selection.location));
        cursor.setPosition(static_cast<int>(input.selection.end()), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    m_isUpdating = false;
}

void StatusTextEditor::publish() {
    if (m_isUpdating || m_isPublishing) {
        return;
    }
    const OverlayTextInput current = currentInput();
    const OverlayTextInput bound = m_input.get();
    if (current.selection == bound.selection && current.text == bound.text) {
        return;
    }
    m_isPublishing = true;
    m_input.set(current);
    updateGeometry();
    m_isPublishing = false;
}

int StatusTextEditor::heightForWidth(int width) const {
    if (width <= 0) {
        return -1;
    }
    const QTextOption option = document()->defaultTextOption();
    qreal height = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), font());
        layout.setTextOption(option);
        layout.beginLayout();
        // Laid out as the editor lays out its own lines, leading included; an empty block, such as the
        // line after a final line break, is one line too.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            height += line.height();
        }
        layout.endLayout();
    }
    const qreal oneLine = QFontMetricsF(font()).lineSpacing();
    return std::min(maximumHeight, static_cast<int>(std::ceil(std::max(height, oneLine))));
}

QSize StatusTextEditor::sizeHint() const {
    const int preferredWidth = QPlainTextEdit::sizeHint().width();
    // Before its first layout the editor has no width yet; it is measured at the width it prefers.
    const int width = viewport()->width() > 0 ? viewport()->width() : preferredWidth;
    return {preferredWidth, heightForWidth(width)};
}

QSize StatusTextEditor::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

// Whether a menu offers Paste, or a drag may drop here. What the clipboard holds is not read for it: the
// paste itself finds out, without stalling a menu on a program that does not answer.
bool StatusTextEditor::canInsertFromMimeData(const QMimeData* source) const {
    return textPaste::isClipboardData(source) || pastedText::of(source).has_value();
}

// Every paste and drop comes here. The text is taken as plain text, the clipboard's through the app's
// reader; the editor's own insertion would read the clipboard again, unguarded, and crashes on data that
// holds nothing.
void StatusTextEditor::insertFromMimeData(const QMimeData* source) {
    const std::optional<QString> text = textPaste::textOf(source);
    if (!text) {
        return;
    }
    // A paste in the middle of an input-method composition belongs to the composition.
    if (!m_isComposing && m_handlePaste && m_handlePaste(*text)) {
        return;
    }
    insertPlainText(*text);
    ensureCursorVisible();
}

void StatusTextEditor::inputMethodEvent(QInputMethodEvent* event) {
    m_isComposing = !event->preeditString().isEmpty();
    QPlainTextEdit::inputMethodEvent(event);
}

void StatusTextEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // The height follows the width: a narrower editor wraps into more lines.
    const int fitted = heightForWidth(viewport()->width());
    if (fitted != m_fittedHeight) {
        m_fittedHeight = fitted;
        updateGeometry();
    }
}

void StatusTextEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    } else if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
}

void StatusTextEditor::applyColors() {
    QPalette colors = palette();
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::Text, VorlaColor::label(colors));
    colors.setColor(QPalette::PlaceholderText, VorlaColor::placeholder(colors));
    if (colors != palette()) {
        setPalette(colors);
    }
}

} // namespace vorla
