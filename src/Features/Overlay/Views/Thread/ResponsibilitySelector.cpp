/*
 * Paints a rounded highlight behind whichever child option reports itself selected, and can slide
 * it from one option to the next. The owner updates the options first and then calls
 * showSelection, which finds the selected child and, where a motion exists, starts it from the
 * present highlight. The motion only moves m_progress and asks for a repaint; highlight and
 * highlightColor work out place and colour from it each time they are called.
 */
#include "Features/Overlay/Views/Thread/ResponsibilitySelector.h"

#include "DesignSystem/Motion.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Overlay/Views/Thread/StatusComposerOption.h"

#include <QPainter>

namespace vorla {

namespace {

constexpr std::chrono::milliseconds selectorSpringResponse{240};
constexpr qreal highlightOpacity = 0.16;

} // namespace

ResponsibilitySelector::ResponsibilitySelector(Movement movement, QWidget* parent)
    : QWidget(parent) {
    if (movement == Movement::slides) {
        m_motion = new Motion(
            MotionCurve::spring(selectorSpringResponse),
            [this](qreal progress) {
                m_progress = progress;
                update();
            },
            this);
    }
}

StatusComposerOption* ResponsibilitySelector::selectedOption() const {
    for (StatusComposerOption* option : findChildren<StatusComposerOption*>(Qt::FindDirectChildrenOnly)) {
        if (option->isSelected()) {
            return option;
        }
    }
    return nullptr;
}

void ResponsibilitySelector::showSelection() {
    StatusComposerOption* selected = selectedOption();
    // The same option may still have moved in the row or changed its colour, so the fill is
    // repainted even without a new selection.
    if (selected == m_selected) {
        update();
        return;
    }
    // Place and colour must be read before m_selected changes, as both are computed from it. When
    // a slide is cut short halfway, the next one then starts from that halfway point and not from
    // an option's edge.
    const QRectF from = highlight();
    m_fromColor = highlightColor();
    m_selected = selected;
    // The first selection, one made out of sight and one that goes away only appear or vanish.
    if (m_motion == nullptr || !isVisible() || from.isEmpty() || selected == nullptr) {
        m_progress = 1;
        update();
        return;
    }
    m_from = from;
    m_progress = 0;
    m_motion->run();
}

QRectF ResponsibilitySelector::highlight() const {
    if (!m_selected) {
        return {};
    }
    // The target is read from the option's live geometry, so a layout change during a slide is
    // followed. A progress of 1 or more draws exactly on the target.
    const QRectF target(m_selected->geometry());
    return m_progress < 1 ? motion::between(m_from, target, m_progress) : target;
}

QColor ResponsibilitySelector::highlightColor() const {
    if (!m_selected) {
        return Qt::transparent;
    }
    QColor target = m_selected->selectedColor();
    target.setAlphaF(highlightOpacity);
    return m_progress < 1 ? VorlaColor::between(m_fromColor, target, m_progress) : target;
}

void ResponsibilitySelector::paintEvent(QPaintEvent*) {
    const QRectF shape = highlight();
    if (shape.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    RoundedShape::fill(painter, shape, CornerRadius::control, highlightColor());
}

} // namespace vorla
