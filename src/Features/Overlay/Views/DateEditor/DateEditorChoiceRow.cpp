/*
 * Measures and paints one row of text from the same fonts and padding, so the layout's size and
 * the drawing agree. New state comes in through setContent, which stores it and asks for a new
 * layout and a repaint; sizeHint and paintEvent then read only the stored content. The painted
 * fill follows the content's selected flag rather than the button's check, so a click changes
 * nothing in the fill until the owner sends new content.
 */
#include "Features/Overlay/Views/DateEditor/DateEditorChoiceRow.h"

#include "DesignSystem/SelectionBackground.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"

#include <QFontMetrics>
#include <QPainter>

namespace vorla {

namespace {

constexpr Spacing choicePadding = Spacing::medium;
constexpr Spacing textSpacing = Spacing::small;

QFont detailFont() {
    return VorlaFont::system(11);
}

} // namespace

DateEditorChoiceRow::DateEditorChoiceRow(QWidget* parent)
    : QAbstractButton(parent) {
    // The editor's keys move the highlight; the field keeps the keyboard.
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DateEditorChoiceRow::setContent(const Content& content) {
    // A click toggles the check by itself; the highlight alone decides it.
    setChecked(content.selected);
    // The check is set before this test because a click on the selected row unchecks it while the
    // content stays equal; returning first would leave it unchecked.
    if (content == m_content) {
        return;
    }
    m_content = content;
    setAccessibleName(content.detail.isEmpty() ? content.title
                                               : content.title + QStringLiteral(", ") + content.detail);
    updateGeometry();
    update();
}

QFont DateEditorChoiceRow::titleFont() const {
    return VorlaFont::system(13, m_content.emphasized ? QFont::Medium : QFont::Normal);
}

QSize DateEditorChoiceRow::sizeHint() const {
    const QFontMetrics title(titleFont());
    const QFontMetrics detail(detailFont());
    int width = title.horizontalAdvance(m_content.title);
    if (!m_content.detail.isEmpty()) {
        width += spacing::points(textSpacing) + detail.horizontalAdvance(m_content.detail);
    }
    // The detail's font counts even when there is no detail, so rows with and without one keep the
    // same height.
    const int height = std::max(title.height(), detail.height());
    return QSize(width, height).grownBy(spacing::margins(choicePadding));
}

// A minimum width of zero lets a narrow panel squeeze the row; paintEvent then elides the text.
QSize DateEditorChoiceRow::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void DateEditorChoiceRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    SelectionBackground::paint(
        painter, rect(),
        {.selected = m_content.selected, .prominent = false, .cornerRadius = CornerRadius::row}, colors);

    const QRect content = rect().marginsRemoved(spacing::margins(choicePadding));
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics detailMetrics(detailFont());
    // Centres the title's line box. With top 8, height 20, ascent 12 and descent 4 the baseline is
    // 8 + 28 / 2 = 22, leaving 2 above and below. The detail shares this baseline despite its
    // smaller font.
    const int baseline =
        content.top() + (content.height() + titleMetrics.ascent() - titleMetrics.descent()) / 2;

    painter.setFont(titleFont());
    painter.setPen(VorlaColor::label(colors));
    const QString title = titleMetrics.elidedText(m_content.title, Qt::ElideRight, content.width());
    painter.drawText(QPoint(content.left(), baseline), title);
    if (m_content.detail.isEmpty()) {
        return;
    }
    // Measured from the elided title, so the detail follows what is actually drawn.
    const int detailLeft =
        content.left() + titleMetrics.horizontalAdvance(title) + spacing::points(textSpacing);
    painter.setFont(detailFont());
    painter.setPen(VorlaColor::secondaryLabel(colors));
    painter.drawText(QPoint(detailLeft, baseline), detailMetrics.elidedText(m_content.detail, Qt::ElideRight,
                                                                            content.right() - detailLeft));
}

} // namespace vorla
