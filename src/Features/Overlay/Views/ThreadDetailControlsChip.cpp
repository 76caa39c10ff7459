/*
 * Draws a button as text on a rounded fill, with an optional empty margin around it and a scale
 * for animation. The room is part of sizeHint() but stays unpainted at scale 1, while the scale
 * affects painting alone.
 */
#include "Features/Overlay/Views/ThreadDetailControlsChip.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"

#include <QFontMetrics>
#include <QPainter>

namespace vorla {

namespace {

constexpr QMargins padding{6, 4, 6, 4};

} // namespace

ThreadDetailControlsChip::ThreadDetailControlsChip(const QString& text, QWidget* parent)
    : QAbstractButton(parent) {
    setText(text);
    setFont(VorlaFont::system(11, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ThreadDetailControlsChip::setColor(const QColor& color) {
    m_color = color;
    update();
}

// The room changes the size hint, so the layout must be told; a colour or scale needs only a
// repaint.
void ThreadDetailControlsChip::setRoom(const QMargins& room) {
    m_room = room;
    updateGeometry();
    update();
}

void ThreadDetailControlsChip::setScale(qreal scale) {
    m_scale = scale;
    update();
}

QSize ThreadDetailControlsChip::sizeHint() const {
    const QFontMetrics metrics(font());
    // Text of 20 by 14 makes a body of 32 by 22, and the room is added outside that.
    return QSize(metrics.horizontalAdvance(text()), metrics.height()).grownBy(padding).grownBy(m_room);
}

void ThreadDetailControlsChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = rect().marginsRemoved(m_room);
    // Moves the origin to the body's centre and back, so it grows evenly on all sides. Painting is
    // clipped to the widget: a 40 by 20 body at 1.2 needs a room of 4 at the sides and 2 above and
    // below.
    painter.translate(body.center());
    painter.scale(m_scale, m_scale);
    painter.translate(-body.center());
    RoundedShape::fill(painter, body, CornerRadius::control, VorlaColor::subtleFill(palette()));
    // An invalid colour, the state before setColor(), means the secondary label colour of the
    // current palette.
    painter.setPen(m_color.isValid() ? m_color : VorlaColor::secondaryLabel(palette()));
    painter.drawText(body.marginsRemoved(padding.toMarginsF()), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace vorla
