/*
 * Draws a day's label and a one-pixel line from there to the right edge. The static paint() serves
 * both the widget's own paint event and callers that have just a painter and a rectangle, so both
 * look alike. The constructor, lineHeight() and paint() must use the same font, or the size would
 * not fit the drawing.
 */
#include "Features/Overlay/Views/Thread/ThreadTimelineDayHeading.h"

#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"

#include <QFontMetrics>
#include <QPainter>

namespace vorla {

namespace {

constexpr int labelGap = 8;

} // namespace

ThreadTimelineDayHeading::ThreadTimelineDayHeading(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_label(label) {
    setFont(VorlaFont::monospaced(11));
    setAccessibleName(label);
    overlayAccessibility::setRole(*this, QAccessible::Heading);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ThreadTimelineDayHeading::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_label) + labelGap, lineHeight()};
}

int ThreadTimelineDayHeading::lineHeight() {
    return QFontMetrics(VorlaFont::monospaced(11)).height();
}

void ThreadTimelineDayHeading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_label, palette());
}

void ThreadTimelineDayHeading::paint(QPainter& painter, const QRect& rect, const QString& label,
                                     const QPalette& palette) {
    const QFont font = VorlaFont::monospaced(11);
    const QFontMetrics metrics(font);
    painter.save();
    painter.setFont(font);
    painter.setPen(VorlaColor::secondaryLabel(palette));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    const int lineStart = rect.left() + metrics.horizontalAdvance(label) + labelGap;
    // right() is the last pixel inside, hence the + 1. In a rectangle from 0 with width 200, a
    // 60-pixel label starts the line at 68 and makes it 132 wide.
    painter.fillRect(QRect(lineStart, rect.center().y(), rect.right() + 1 - lineStart, 1),
                     VorlaColor::divider(palette));
    painter.restore();
}

} // namespace vorla
