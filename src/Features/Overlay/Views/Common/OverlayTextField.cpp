#include "Features/Overlay/Views/Common/OverlayTextField.h"

#include "DesignSystem/TextPaste.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Threads/TagInput.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCharFormat>

namespace vorla {

namespace {

// The room the line edit keeps between its contents rectangle and its text.
constexpr int textHorizontalMargin = 2;
constexpr int textVerticalMargin = 1;

bool fits(const TextRange& selection, const QString& text) {
    return selection.location >= 0 && selection.length >= 0 && selection.location <= text.size() &&
           selection.length <= text.size() - selection.location;
}

} // namespace

OverlayTextField::OverlayTextField(TextInputBinding input, Options options, QWidget* parent)
    : QLineEdit(parent)
    , m_input(std::move(input))
    , m_options(std::move(options))
    , m_isSearch(m_options.isSearch) {
    setFrame(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    textPaste::pasteThroughReader(*this);
    applyLook();

    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_isUpdatingView) {
            schedulePublish();
        }
    });
    // Only a caret the user moves counts: losing focus drops the selection, which is no edit.
    const auto selectionMoved = [this] {
        if (!m_isUpdatingView && hasFocus()) {
            schedulePublish();
        }
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, selectionMoved);
    connect(this, &QLineEdit::selectionChanged, this, selectionMoved);
    // An outside value lands at once, so that a publish still pending reads the field as the owner left it.
    m_input.observe(this, [this] { refresh(); });
    refresh();
}

void OverlayTextField::setOptions(Options options) {
    m_options = std::move(options);
    applyLook();
    highlightTags();
}

void OverlayTextField::applyLook() {
    setPlaceholderText(m_options.placeholder);
    setFont(m_options.font);
    setAccessibleName(m_options.accessibilityLabel);
    applyColors();
}

// The field draws no background of its own, and its text colours follow the appearance of the palette it
// inherits. Setting them is itself a palette change, which finds them equal and stops.
void OverlayTextField::applyColors() {
    QPalette colors = palette();
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::Text, VorlaColor::label(colors));
    colors.setColor(QPalette::PlaceholderText, VorlaColor::placeholder(colors));
    if (colors != palette()) {
        setPalette(colors);
    }
}

OverlayTextInput OverlayTextField::currentInput() const {
    if (hasSelectedText()) {
        return {text(), {selectionStart(), selectionLength()}};
    }
    return {text(), {cursorPosition(), 0}};
}

void OverlayTextField::refresh() {
    if (m_isPublishing) {
        return;
    }
    m_isUpdatingView = true;
    const OverlayTextInput input = m_input.get();
    // A selection the field made itself and has yet to publish (the whole search selected as the field
    // takes the focus) is newer than the one the session still holds for the same text.
    bool keepsOwnSelection = m_publishScheduled;
    if (text() != input.text) {
        // Setting the text also empties the field's undo history: undo never reaches back across a value
        // the session put in.
        setText(input.text);
        keepsOwnSelection = false;
    }
    if (hasFocus() && !keepsOwnSelection && currentInput().selection != input.selection &&
        fits(input.selection, input.text)) {
        if (input.selection.length > 0) {
            setSelection(static_cast<int>(input.selection.location),
                         static_cast<int>(input.selection.length));
        } else {
            setCursorPosition(static_cast<int>(input.selection.location));
        }
    }
    highlightTags();
    m_isUpdatingView = false;
}

void OverlayTextField::schedulePublish() {
    if (m_publishScheduled) {
        return;
    }
    m_publishScheduled = true;
    // Published on the next turn, never inside the change that reported it; a field gone by then takes the
    // queued call with it.
    QMetaObject::invokeMethod(this, &OverlayTextField::publish, Qt::QueuedConnection);
}

void OverlayTextField::publishPendingEdit() {
    if (m_publishScheduled) {
        publish();
    }
}

void OverlayTextField::publish() {
    m_publishScheduled = false;
    if (m_isPublishing) {
        return;
    }
    highlightTags();
    const OverlayTextInput current = currentInput();
    const OverlayTextInput bound = m_input.get();
    // Exact texts: a change of normalisation the user made is an edit too.
    if (current.selection == bound.selection && current.text == bound.text) {
        return;
    }
    m_isPublishing = true;
    m_input.set(current);
    m_isPublishing = false;
}

// The tint is a format of the field's own text layout, passed the way an input method passes its
// formats: the text stays plain, and only the drawing changes.
void OverlayTextField::highlightTags() {
    if (m_isComposing) {
        return;
    }
    QList<QInputMethodEvent::Attribute> attributes;
    if (m_options.highlightsTags) {
        QTextCharFormat tint;
        tint.setBackground(VorlaColor::accentAt(palette(), 0.18));
        for (const TextRange range : TagInput::ranges(text())) {
            attributes.append({QInputMethodEvent::TextFormat,
                               static_cast<int>(range.location) - cursorPosition(),
                               static_cast<int>(range.length), tint});
        }
    }
    QInputMethodEvent formats(QString(), attributes);
    QLineEdit::inputMethodEvent(&formats);
}

void OverlayTextField::takeFocus() {
    if (hasFocus()) {
        return;
    }
    setFocus(Qt::OtherFocusReason);
    // While the overlay is on its way to the screen its window is not active yet, and the focus arrives
    // later as the window's, which starts no editing of its own: the field starts it here either way.
    if (m_options.startsEditingAtEnd && !m_isSearch) {
        setCursorPosition(static_cast<int>(text().size()));
    } else {
        selectAll();
    }
    schedulePublish();
}

void OverlayTextField::forgetUndoHistory() {
    if (!isUndoAvailable() && !isRedoAvailable()) {
        return;
    }
    const int caret = cursorPosition();
    const int anchor =
        hasSelectedText() ? (caret == selectionStart() ? selectionEnd() : selectionStart()) : caret;
    m_isUpdatingView = true;
    // Setting the text is the line edit's one way of emptying its history.
    setText(text());
    setSelection(anchor, caret - anchor);
    m_isUpdatingView = false;
    highlightTags();
}

void OverlayTextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (m_options.startsEditingAtEnd && !m_isSearch) {
        setCursorPosition(static_cast<int>(text().size()));
    }
    // Focus publishes the caret the field starts editing with.
    schedulePublish();
}

void OverlayTextField::inputMethodEvent(QInputMethodEvent* event) {
    m_isComposing = !event->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(event);
    if (!m_isComposing) {
        highlightTags();
    }
}

void OverlayTextField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
        highlightTags();
    }
}

// Away from the keyboard a text too long for the field shows its beginning, cut off with "…" after a whole
// character; the line edit itself would show the end, where the caret stays.
void OverlayTextField::paintEvent(QPaintEvent* event) {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect area =
        style()
            ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
            .marginsRemoved(textMargins())
            .adjusted(textHorizontalMargin, textVerticalMargin, -textHorizontalMargin, -textVerticalMargin);
    const QFontMetrics metrics = fontMetrics();
    if (hasFocus() || metrics.horizontalAdvance(text()) <= area.width()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(text(), Qt::ElideRight, area.width()));
}

} // namespace vorla
