#include "DesignSystem/MarkdownText.h"

#include "DesignSystem/EscapedText.h"
#include "DesignSystem/InlineMarkdown.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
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
    setMouseTracking(true);
    m_document.setDocumentMargin(0);
    m_document.setUndoRedoEnabled(false);
    setText(text);
}

void MarkdownText::setText(const QString& text) {
    if (text == m_text && !m_document.isEmpty()) {
        return;
    }
    m_text = text;
    m_rendered = InlineMarkdown::render(text);
    setAccessibleName(m_rendered.text);
    rebuild();
}

// The document is filled through a cursor, piece by piece as plain strings with their formats.
void MarkdownText::rebuild() {
    m_document.clear();
    m_document.setDefaultFont(font());
    QTextOption option = m_document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);
    QTextCursor cursor(&m_document);
    const QString& text = m_rendered.text;
    qsizetype position = 0;
    const auto insertPlain = [&](qsizetype end) {
        if (end > position) {
            cursor.insertText(text.mid(position, end - position), QTextCharFormat());
        }
        position = end;
    };
    for (const QTextLayout::FormatRange& range : m_rendered.formats(font(), palette())) {
        insertPlain(range.start);
        cursor.insertText(text.mid(range.start, range.length), range.format);
        position = range.start + range.length;
    }
    insertPlain(text.size());
    m_document.setTextWidth(width() > 0 ? width() : -1);
    updateGeometry();
    update();
}

int MarkdownText::heightForWidth(int width) const {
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
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    m_document.documentLayout()->draw(&painter, context);
}

void MarkdownText::resizeEvent(QResizeEvent* event) {
    m_document.setTextWidth(width());
    QWidget::resizeEvent(event);
}

void MarkdownText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        rebuild();
    }
    QWidget::changeEvent(event);
}

std::optional<QUrl> MarkdownText::linkAt(const QPointF& position) const {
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
    m_pressedLink = event->button() == Qt::LeftButton ? linkAt(event->position()) : std::nullopt;
    if (!m_pressedLink) {
        QWidget::mousePressEvent(event);
    }
}

void MarkdownText::mouseReleaseEvent(QMouseEvent* event) {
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
