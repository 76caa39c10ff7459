/*
 * Paints a text in a capsule and sizes the button to fit: sizeHint adds padding to the measured
 * text, the fixed size policy makes layouts keep to that hint, and paintEvent centres the text.
 */
#include "Features/Overlay/Views/Common/TagPill.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace vorla {

namespace {
constexpr int horizontalPadding = spacing::points(Spacing::small);
constexpr int verticalPadding = spacing::points(Spacing::xSmall);
} // namespace

TagPill::TagPill(const QString& text, QWidget* parent)
    : QAbstractButton(parent) {
    setText(text);
    setFont(VorlaFont::system(12, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    // A click on the pill leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TagPill::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounding up keeps a fraction of a pixel from being cut off: a width of 40.2 becomes 41
    // before both paddings are added.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 2 * horizontalPadding,
            static_cast<int>(std::ceil(metrics.height())) + 2 * verticalPadding};
}

void TagPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(VorlaColor::controlFill(palette()));
    // A radius of half the height makes the ends semicircles.
    painter.drawPath(RoundedShape::path(bounds, bounds.height() / 2));
    painter.setPen(VorlaColor::secondaryLabel(palette()));
    painter.drawText(bounds, Qt::AlignCenter, text());
}

} // namespace vorla
