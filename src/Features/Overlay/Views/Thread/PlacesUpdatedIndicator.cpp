/*
 * Lays out one fixed-size image with a small margin and paints a rounded fill behind it.
 */
#include "Features/Overlay/Views/Thread/PlacesUpdatedIndicator.h"

#include "DesignSystem/ImageView.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vorla {

namespace {

// The image is set in a 14-point font.
constexpr int imageSide = 14;

} // namespace

PlacesUpdatedIndicator::PlacesUpdatedIndicator(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(spacing::margins(Spacing::xxSmall));
    // The margin around the image is what leaves the fill visible beyond it, since the fill covers
    // the whole widget.
    layout->addWidget(new ImageView(ImageResource::vorlaReference(), imageSide, VorlaColor::label, this));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("Places updated"));
    setAccessibleName(QStringLiteral("Places updated"));
}

void PlacesUpdatedIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill's colour is read at each paint, so a new palette needs no stored colour to be
    // renewed.
    RoundedShape::fill(painter, rect(), CornerRadius::control, VorlaColor::subtleFill(palette()));
}

} // namespace vorla
