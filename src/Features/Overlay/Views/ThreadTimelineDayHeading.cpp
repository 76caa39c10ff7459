/*
 * Draws a day's label at the left and a one-pixel rule filling the remaining width. Measuring and
 * painting share the widget's font and the same gap, so the two stay in step.
 */
#include "Features/Overlay/Views/ThreadTimelineDayHeading.h"

#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"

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
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ThreadTimelineDayHeading::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_label) + labelGap, metrics.height()};
}

void ThreadTimelineDayHeading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    painter.setPen(VorlaColor::secondaryLabel(palette()));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_label);
    // With a 60-pixel label, the rule starts at x = 68 and is 232 pixels long in a 300-pixel
    // widget; at the hinted width nothing is left for it.
    const int lineStart = metrics.horizontalAdvance(m_label) + labelGap;
    painter.fillRect(QRect(lineStart, height() / 2, width() - lineStart, 1), VorlaColor::divider(palette()));
}

} // namespace vorla
