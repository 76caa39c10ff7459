/*
 * Wraps a widget in a painted rounded box and animates a focus ring around it. setFocused()
 * records the new state and starts the motion, whose callback moves m_ringOpacity towards its
 * target and asks for a repaint. paintEvent() then draws from that value.
 */
#include "Features/Overlay/Views/Places/PlaceEditorField.h"

#include "DesignSystem/Motion.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vorla {

namespace {

constexpr qreal fillOpacity = 0.06;
constexpr qreal outlineOpacity = 0.15;
constexpr qreal ringOpacity = 0.8;
constexpr qreal ringWidth = 3;
// The ring is drawn one point outside the box, half its width further: the box keeps room for it.
constexpr int ringRoom = 3;
constexpr std::chrono::milliseconds ringDuration{160};

} // namespace

PlaceEditorField::PlaceEditorField(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_ring(new Motion(
          MotionCurve::easeOut(ringDuration),
          [this](qreal progress) {
              // Eases from where the ring stood when the focus last changed, so a reversal midway
              // does not jump: leaving at 0.4 gives 0.4 + (0 - 0.4) * 0.5 = 0.2 at half progress.
              m_ringOpacity = m_ringStart + ((m_focused ? 1 : 0) - m_ringStart) * progress;
              update();
          },
          this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(spacing::margins(Spacing::small) +
                               QMargins(ringRoom, ringRoom, ringRoom, ringRoom));
    layout->addWidget(content);
}

void PlaceEditorField::setFocused(bool focused) {
    if (focused == m_focused) {
        return;
    }
    m_focused = focused;
    m_ringStart = m_ringOpacity;
    m_ring->run();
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
        // The path lies 1 outside the box and the pen, 3 wide, reaches 1.5 to either side, so the
        // ring ends 2.5 out, within ringRoom.
        painter.drawPath(
            RoundedShape::path(box.adjusted(-1, -1, 1, 1), cornerRadius::rawValue(CornerRadius::row) + 1));
    }
}

} // namespace vorla
