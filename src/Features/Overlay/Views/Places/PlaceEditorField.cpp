#include "Features/Overlay/Views/Places/PlaceEditorField.h"

#include "DesignSystem/ReduceMotion.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace vorla {

namespace {

constexpr qreal fillOpacity = 0.06;
constexpr qreal outlineOpacity = 0.15;
constexpr qreal ringOpacity = 0.8;
constexpr qreal ringWidth = 3;
// The ring is drawn one point outside the box, half its width further: the box keeps room for it.
constexpr int ringRoom = 3;
constexpr int ringMilliseconds = 160;

} // namespace

PlaceEditorField::PlaceEditorField(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_ring(new QVariantAnimation(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(spacing::margins(Spacing::small) +
                               QMargins(ringRoom, ringRoom, ringRoom, ringRoom));
    layout->addWidget(content);
    m_ring->setDuration(ringMilliseconds);
    m_ring->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_ring, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_ringOpacity = value.toReal();
        update();
    });
}

void PlaceEditorField::setFocused(bool focused) {
    if (focused == m_focused) {
        return;
    }
    m_focused = focused;
    m_ring->stop();
    if (reduceMotion::isOn()) {
        m_ringOpacity = focused ? 1.0 : 0.0;
        update();
        return;
    }
    m_ring->setStartValue(m_ringOpacity);
    m_ring->setEndValue(focused ? 1.0 : 0.0);
    m_ring->start();
}

void PlaceEditorField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    const QRectF box = QRectF(rect()).adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom);
    RoundedShape::fill(painter, box, CornerRadius::row, VorlaColor::primaryAt(colors, fillOpacity));
    RoundedShape::strokeInside(painter, box, CornerRadius::row,
                               VorlaColor::primaryAt(colors, outlineOpacity));
    if (m_ringOpacity > 0) {
        painter.setPen(QPen(VorlaColor::accentAt(colors, ringOpacity * m_ringOpacity), ringWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(
            RoundedShape::path(box.adjusted(-1, -1, 1, 1), cornerRadius::rawValue(CornerRadius::row) + 1));
    }
}

} // namespace vorla
