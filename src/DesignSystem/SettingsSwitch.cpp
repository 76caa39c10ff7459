/*
 * Paints a checkable button as a pill with a round knob, taking the checked, enabled and focus
 * states afresh at each paint, while QAbstractButton handles clicks, keys and toggling.
 */
#include "DesignSystem/SettingsSwitch.h"

#include "DesignSystem/VorlaColor.h"

#include <QPainter>
#include <QPainterPath>

namespace vorla {

SettingsSwitch::SettingsSwitch(const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SettingsSwitch::sizeHint() const {
    return {38, 22};
}

void SettingsSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At the hinted 38 by 22 the track is 36 by 20 and the radius 10, which makes both ends half
    // circles.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;

    const QPalette& colours = palette();
    QColor fill = isChecked() ? VorlaColor::accent(colours) : VorlaColor::primaryAt(colours, 0.18);
    if (!isEnabled()) {
        // Scaled rather than set, so a fill that is already translucent gets fainter still.
        fill.setAlphaF(fill.alphaF() * 0.5F);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const qreal knob = track.height() - 4;
    // For that track, from x = 1 to 37, the knob is 16 wide and starts at 3 when off and at 37 − 2
    // − 16 = 19 when on.
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(VorlaColor::shadow(0.16));
    painter.drawEllipse(QRectF(x, track.top() + 2.6, knob, knob));
    painter.setBrush(VorlaColor::onColor());
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));

    if (hasFocus()) {
        painter.setPen(QPen(VorlaColor::focusBorder(colours), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-0.5, -0.5, 0.5, 0.5), radius, radius);
    }
}

} // namespace vorla
