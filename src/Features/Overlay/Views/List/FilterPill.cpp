/*
 * Draws a capsule button from side padding, an optional icon, the caption and a cross. sizeHint()
 * and paintEvent() add up the same parts in the same order and have to be changed together, or the
 * cross would no longer fit the fixed-size pill. Clicks are QAbstractButton's own; removing the
 * filter is left to whoever connects to them.
 */
#include "Features/Overlay/Views/List/FilterPill.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vorla {
namespace {

constexpr qreal iconSide = 12;
constexpr qreal markSide = 7;
constexpr int gap = spacing::points(Spacing::xSmall);

QFont pillFont() {
    return VorlaFont::system(12, QFont::Medium);
}

} // namespace

FilterPill::FilterPill(std::optional<ListGlyph::Icon> icon, const QString& caption, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon)) {
    setText(caption);
    setFont(pillFont());
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard where it was instead of moving it to the pill.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FilterPill::setSelectedFilter(bool selected) {
    if (selected != m_selected) {
        m_selected = selected;
        // Has to come before setChecked(), which QAbstractButton ignores on a button that is not
        // checkable.
        setCheckable(selected);
        setChecked(selected);
        update();
    }
}

QSize FilterPill::sizeHint() const {
    const QFontMetricsF metrics(pillFont());
    // The sum is rounded up once, as a whole: with an icon, a caption 40.3 points wide makes 59.3
    // plus two gaps, which becomes 60 plus two gaps.
    const qreal content = (m_icon ? iconSide + gap : 0) + metrics.horizontalAdvance(text()) + gap + markSide;
    return {static_cast<int>(std::ceil(content)) + 2 * spacing::points(Spacing::small),
            static_cast<int>(std::ceil(metrics.height())) + 2 * spacing::points(Spacing::xSmall)};
}

void FilterPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const qreal radius = bounds.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(VorlaColor::controlFill(palette()));
    painter.drawPath(RoundedShape::path(bounds, radius));
    if (m_selected) {
        painter.setPen(QPen(VorlaColor::accent(palette()), 1));
        painter.setBrush(Qt::NoBrush);
        // Half a point inwards keeps the one-point stroke wholly inside the widget, where its
        // outer half would otherwise be cut off. The radius shrinks with it, so the ends stay
        // round.
        painter.drawPath(RoundedShape::path(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
    }
    const QColor color = VorlaColor::label(palette());
    qreal x = spacing::points(Spacing::small);
    if (m_icon) {
        ListGlyph::paint(painter, QRectF(x, bounds.center().y() - iconSide / 2, iconSide, iconSide), *m_icon,
                         color);
        x += iconSide + gap;
    }
    const qreal textWidth = QFontMetricsF(pillFont()).horizontalAdvance(text());
    painter.setPen(color);
    painter.setFont(pillFont());
    // The extra point keeps rounding from clipping the last letter; it is not added to x, so the
    // cross stays where sizeHint() expects it.
    painter.drawText(QRectF(x, 0, textWidth + 1, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    x += textWidth + gap;
    const QPointF centre(x + markSide / 2, bounds.center().y());
    painter.setPen(QPen(VorlaColor::secondaryLabel(palette()), 1.4, Qt::SolidLine, Qt::RoundCap));
    // A mark of 7 makes this 3: the strokes stop half a point short of the mark's edge to leave
    // room for their round caps.
    const qreal half = markSide / 2 - 0.5;
    painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

} // namespace vorla
