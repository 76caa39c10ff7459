/*
 * Shows a string with inline Markdown as wrapped text with links that can be clicked. setText
 * parses the source into m_rendered, and rebuild lays that out in m_document, which painting and
 * hit testing share. Links are looked up in m_rendered by document position, so both must come
 * from the same text. The mouse handlers remember a pressed link until the release decides whether
 * openLink runs.
 */
#include "DesignSystem/MarkdownText.h"

#include "DesignSystem/EscapedText.h"
#include "DesignSystem/InlineMarkdown.h"
#include "DesignSystem/StyledTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>
#include <cmath>
#include <memory>
#include <utility>

namespace vorla {

MarkdownText::MarkdownText(const QString& text, QWidget* parent)
    : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Delivers move events with no button held, which the link cursor depends on.
    setMouseTracking(true);
    setText(text);
}

void MarkdownText::setText(const QString& text) {
    // The document check lets the constructor through with an empty text, which already equals the
    // initial m_text; otherwise the first setup would be skipped.
    if (text == m_text && !m_document.isEmpty()) {
        return;
    }
    m_text = text;
    m_rendered = InlineMarkdown::render(text);
    setAccessibleName(m_rendered.text);
    rebuild();
}

void MarkdownText::rebuild() {
    StyledTextDocument::fill(m_document, m_rendered, font(), palette());
    // Before the widget has a width, -1 turns wrapping off.
    m_document.setTextWidth(width() > 0 ? width() : -1);
    updateGeometry();
    update();
}

int MarkdownText::heightForWidth(int width) const {
    // Measures a copy, so that trying a width does not disturb the layout on screen. Rounding up
    // keeps the last line whole: 33.2 becomes 34.
    std::unique_ptr<QTextDocument> measured(m_document.clone());
    measured->setTextWidth(width);
    return static_cast<int>(std::ceil(measured->size().height()));
}

QSize MarkdownText::sizeHint() const {
    std::unique_ptr<QTextDocument> measured(m_document.clone());
    measured->setTextWidth(-1);
    const QSizeF ideal = measured->size();
    return {static_cast<int>(std::ceil(ideal.width())), static_cast<int>(std::ceil(ideal.height()))};
}

QSize MarkdownText::minimumSizeHint() const {
    // The zero width lets a layout make the widget narrower than its unwrapped text, which then
    // wraps.
    return {0, fontMetrics().height()};
}

bool MarkdownText::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<QUrl> link = linkAt(help->pos())) {
            QToolTip::showText(help->globalPos(), escapedForRichText(link->toString(QUrl::FullyEncoded)),
                               this);
            return true;
        }
        // Off the link, its address must not linger over the rest of the text.
        QToolTip::hideText();
    }
    return QWidget::event(event);
}

void MarkdownText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // Text without a colour of its own is drawn in the palette's Text colour, so the widget's
    // foreground role is put there.
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    m_document.documentLayout()->draw(&painter, context);
}

void MarkdownText::resizeEvent(QResizeEvent* event) {
    m_document.setTextWidth(width());
    QWidget::resizeEvent(event);
}

void MarkdownText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        // The document was filled with the old font and palette, so a repaint alone would not do.
        rebuild();
    }
    QWidget::changeEvent(event);
}

std::optional<QUrl> MarkdownText::linkAt(const QPointF& position) const {
    // An exact hit gives -1 beside the text instead of the nearest character.
    const int documentPosition = m_document.documentLayout()->hitTest(position, Qt::ExactHit);
    if (documentPosition < 0) {
        return std::nullopt;
    }
    return m_rendered.linkAt(documentPosition);
}

void MarkdownText::mouseMoveEvent(QMouseEvent* event) {
    if (openLink && linkAt(event->position())) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void MarkdownText::mousePressEvent(QMouseEvent* event) {
    // A press on a link is not passed to the base class, which would ignore it and let it go on to
    // the parent, along with the release.
    m_pressedLink = event->button() == Qt::LeftButton ? linkAt(event->position()) : std::nullopt;
    if (!m_pressedLink) {
        QWidget::mousePressEvent(event);
    }
}

void MarkdownText::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared before anything else, so a release ends the press whichever way it goes.
    const std::optional<QUrl> pressed = std::exchange(m_pressedLink, std::nullopt);
    // A link opens when the press and the release are on it, as a button does.
    if (pressed && event->button() == Qt::LeftButton && linkAt(event->position()) == pressed && openLink) {
        openLink(*pressed);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MarkdownText::leaveEvent(QEvent* event) {
    unsetCursor();
    QWidget::leaveEvent(event);
}

} // namespace vorla
