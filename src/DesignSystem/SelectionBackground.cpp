/*
 * Paints the selection through the static paint() alone: the widget's paintEvent passes it the
 * stored state, so a delegate that calls it directly gets the same picture.
 */
#include "DesignSystem/SelectionBackground.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/VorlaColor.h"

#include <QPainter>

namespace vorla {

SelectionBackground::SelectionBackground(State state, QWidget* parent)
    : QWidget(parent)
    , m_state(state) {
    // Mouse events pass through to the widgets around it, so this background never takes a click
    // or hover meant for the row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SelectionBackground::setState(const State& state) {
    if (state == m_state) {
        return;
    }
    m_state = state;
    update();
}

void SelectionBackground::paint(QPainter& painter, const QRectF& rect, const State& state,
                                const QPalette& palette) {
    if (!state.selected) {
        return;
    }
    RoundedShape::fill(painter, rect, state.cornerRadius,
                       state.prominent ? VorlaColor::accentSelection(palette)
                                       : VorlaColor::selection(palette));
    // The outline goes on after the fill, which would otherwise cover it.
    if (state.prominent) {
        RoundedShape::strokeInside(painter, rect, state.cornerRadius, VorlaColor::focusBorder(palette));
    }
}

void SelectionBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_state, palette());
}

} // namespace vorla
