#include "Features/Overlay/Views/Thread/StatusComposerOption.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"

#include <QFontMetrics>
#include <QPainter>

namespace vorla {

namespace {

constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 6;
constexpr int markGap = 4;

QFont markFont() {
    return VorlaFont::system(14, QFont::DemiBold);
}

} // namespace

StatusComposerOption::StatusComposerOption(ThreadTurn turn, QWidget* parent)
    : QAbstractButton(parent)
    , m_turn(turn) {
    setFont(VorlaFont::system(12, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleDescription(QStringLiteral("Responsibility after saving the status update."));
}

void StatusComposerOption::present(const QString& label, bool selected, const QColor& selectedColor) {
    m_selected = selected;
    m_selectedColor = selectedColor;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

QColor StatusComposerOption::labelColor() const {
    return m_selected ? m_selectedColor : VorlaColor::secondaryLabel(palette());
}

QString StatusComposerOption::mark() const {
    return m_turn == ThreadTurn::mine ? QStringLiteral("◉") : QStringLiteral("◷");
}

QSize StatusComposerOption::sizeHint() const {
    const QFontMetrics metrics(font());
    const QFontMetrics markMetrics(markFont());
    const int width = markMetrics.horizontalAdvance(mark()) + markGap + metrics.horizontalAdvance(text());
    return {width + 2 * horizontalPadding,
            std::max(metrics.height(), markMetrics.height()) + 2 * verticalPadding};
}

void StatusComposerOption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        QColor highlight = m_selectedColor;
        highlight.setAlphaF(0.16);
        RoundedShape::fill(painter, rect(), CornerRadius::control, highlight);
    }
    const QColor color = labelColor();
    painter.setPen(color);
    QRect content = rect().marginsRemoved({horizontalPadding, 0, horizontalPadding, 0});
    painter.setFont(markFont());
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, mark());
    content.setLeft(content.left() + QFontMetrics(markFont()).horizontalAdvance(mark()) + markGap);
    painter.setFont(font());
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace vorla
