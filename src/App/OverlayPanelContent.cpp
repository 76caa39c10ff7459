/*
 * Draws the overlay's rounded card and keeps its search field in step with the session's search
 * input. Edits and caret moves in the field go out through setSearchInput, while listQueryChanged
 * brings the session's text and selection back in. Text is written back only where it differs, so
 * typing does not reset the field.
 */
#include "App/OverlayPanelContent.h"

#include "App/OverlayPanel.h"
#include "Features/Overlay/Session/OverlaySession.h"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace vorla {

OverlayPanelContent::OverlayPanelContent(OverlaySession& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_searchField(new QLineEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_searchField);
    layout->addStretch();
    setFocusProxy(m_searchField);
    // Filled before the signals are connected, so this first fill is not published back to the
    // session.
    showSearchInput();

    const auto publish = [this] {
        const int caret = m_searchField->cursorPosition();
        // QLineEdit reports a start of -1 without a selection, so the caret stands in: a caret at
        // 3 gives {3, 0}.
        const int start = m_searchField->hasSelectedText() ? m_searchField->selectionStart() : caret;
        const int length = m_searchField->hasSelectedText() ? m_searchField->selectionLength() : 0;
        m_session.setSearchInput({m_searchField->text(), {start, length}});
    };
    connect(m_searchField, &QLineEdit::textEdited, this, publish);
    connect(m_searchField, &QLineEdit::cursorPositionChanged, this, publish);
    connect(&m_session, &OverlaySession::listQueryChanged, this, &OverlayPanelContent::showSearchInput);
}

void OverlayPanelContent::showSearchInput() {
    const OverlayTextInput& input = m_session.searchInput();
    // Echoes of the field's own edits change nothing.
    if (m_searchField->text() != input.text) {
        // setText moves the caret to the end, so the selection is applied after it.
        m_searchField->setText(input.text);
    }
    if (input.selection.length > 0) {
        m_searchField->setSelection(int(input.selection.location), int(input.selection.length));
    } else if (m_searchField->cursorPosition() != input.selection.location) {
        m_searchField->setCursorPosition(int(input.selection.location));
    }
}

void OverlayPanelContent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Window));
    // Half a pixel inwards, the one-pixel outline falls wholly inside the widget instead of being
    // cut at its edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OverlayPanel::cornerRadius,
                            OverlayPanel::cornerRadius);
}

} // namespace vorla
