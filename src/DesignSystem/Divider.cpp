/*
 * Fills its whole area with the divider colour; the fixed height makes that a line.
 */
#include "DesignSystem/Divider.h"

#include "DesignSystem/VorlaColor.h"

#include <QPainter>

namespace vorla {

Divider::Divider(QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(1);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), VorlaColor::divider(palette()));
}

} // namespace vorla
