/*
 * Paints one selectable icon choice and names it for tooltips and accessibility. A click does not
 * select it: the owner handles the click and calls setSelected(), so the mark shows the owner's
 * state.
 */
#include "Features/Overlay/Views/Places/PlaceIconSwatch.h"

#include "DesignSystem/ImageResource.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Places/PlaceIconView.h"

#include <QPainter>

namespace vorla {

namespace {

constexpr qreal selectedFillOpacity = 0.15;
constexpr qreal swatchFillOpacity = 0.05;
constexpr qreal symbolSide = 14;

QString nameOf(std::optional<PlaceIcon> icon) {
    if (!icon) {
        return QStringLiteral("Automatic");
    }
    // Needs a text of at least one character, since the first is replaced in place: "abc" becomes
    // "Abc".
    QString name = toText(*icon);
    name[0] = name[0].toUpper();
    return name;
}

} // namespace

PlaceIconSwatch::PlaceIconSwatch(std::optional<PlaceIcon> icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon) {
    // Keeps the keyboard in the editor's text field when a swatch is clicked.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(nameOf(icon));
    setToolTip(icon ? nameOf(icon) : QStringLiteral("Automatic: website icons or a document"));
}

// Does nothing when the state is unchanged, so the owner can call it for all swatches on every
// refresh without repainting them.
void PlaceIconSwatch::setSelected(bool selected) {
    if (selected == m_selected) {
        return;
    }
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    update();
}

void PlaceIconSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    const QRectF shape(rect());
    RoundedShape::fill(painter, shape, CornerRadius::control,
                       m_selected ? VorlaColor::accentAt(colors, selectedFillOpacity)
                                  : VorlaColor::primaryAt(colors, swatchFillOpacity));
    if (m_selected) {
        RoundedShape::strokeInside(painter, shape, CornerRadius::control, VorlaColor::accent(colors));
    }
    if (m_icon) {
        PlaceIconView::symbol(*m_icon).paint(
            painter,
            QRectF(shape.center() - QPointF(symbolSide / 2, symbolSide / 2), QSizeF(symbolSide, symbolSide)),
            VorlaColor::label(colors));
    } else {
        painter.setFont(VorlaFont::system(11, QFont::Medium));
        painter.setPen(VorlaColor::label(colors));
        painter.drawText(shape, Qt::AlignCenter, QStringLiteral("Auto"));
    }
}

} // namespace vorla
