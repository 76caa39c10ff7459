/*
 * Draws a glyph and a text on a rounded fill, scaled about the centre of the body. The widget's
 * size is the body plus a transparent room; setRoom() changes the size, while setScale() and
 * setColor() just repaint. An animation can thus run the scale property without causing any
 * layout.
 */
#include "Features/Overlay/Views/Thread/ThreadDetailControlsChip.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"

#include <QFontMetrics>
#include <QPainter>

namespace vorla {

namespace {

constexpr QMargins padding = spacing::margins(spacing::horizontal, Spacing::xSmall) +
                             spacing::margins(spacing::vertical, Spacing::xxSmall);
constexpr int glyphSpacing = spacing::points(Spacing::xxSmall);

// The symbols are drawn on square artboards with a margin of their own, so they take the full line height to
// look as large as the text beside them.
int glyphSide(const QFontMetrics& metrics) {
    return metrics.height();
}

} // namespace

ThreadDetailControlsChip::ThreadDetailControlsChip(ListGlyph::Icon glyph, const QString& text,
                                                   QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(std::move(glyph)) {
    setText(text);
    setFont(VorlaFont::system(11, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Layouts neither stretch nor squeeze the chip, so its body keeps the size of its content.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ThreadDetailControlsChip::setColor(const QColor& color) {
    m_color = color;
    update();
}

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
    const int width = glyphSide(metrics) + glyphSpacing + metrics.horizontalAdvance(text());
    // The padding belongs to the filled body, the room lies outside it. paintEvent() takes them
    // off in the reverse order, room first.
    return QSize(width, metrics.height()).grownBy(padding).grownBy(m_room);
}

void ThreadDetailControlsChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = rect().marginsRemoved(m_room);
    // Moves the origin to the body's centre, scales, and moves it back, so the centre stays put.
    // At 1.18 a body 40 wide is drawn 47.2 wide, 3.6 further out on each side; the widget clips
    // what goes beyond its room.
    painter.translate(body.center());
    painter.scale(m_scale, m_scale);
    painter.translate(-body.center());
    RoundedShape::fill(painter, body, CornerRadius::control, VorlaColor::subtleFill(palette()));
    // Until setColor() is given a valid colour, the glyph and the text use the palette's secondary
    // label colour.
    const QColor color = m_color.isValid() ? m_color : VorlaColor::secondaryLabel(palette());
    const QRectF content = body.marginsRemoved(padding.toMarginsF());
    const qreal side = glyphSide(QFontMetrics(font()));
    ListGlyph::paint(painter, QRectF(content.left(), content.center().y() - side / 2, side, side), m_glyph,
                     color);
    painter.setPen(color);
    // The painter starts out with the widget's font, the one sizeHint() measured with.
    painter.drawText(content.adjusted(side + glyphSpacing, 0, 0, 0),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}

} // namespace vorla
