/*
 * Sizes and paints one answer button by hand, so the colours follow the keyboard, the pointer and
 * the button's role. A change of focus, press or hover repaints it, and the painting reads that
 * state afresh from the widget, keeping none of its own.
 */
#include "Features/Overlay/Views/Alerts/AlertButton.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"

#include <QPainter>

namespace vorla {

namespace {
constexpr int buttonHeight = 28;
constexpr int narrowest = 96;
} // namespace

AlertButton::AlertButton(Role role, QWidget* parent)
    : QPushButton(parent)
    , m_role(role) {
    setFont(VorlaFont::system(13));
    setFocusPolicy(Qt::StrongFocus);
    // Return presses the button that has the keyboard.
    setAutoDefault(true);
    setCursor(Qt::PointingHandCursor);
    // Hover makes Qt repaint the button as the pointer enters and leaves, which the underMouse()
    // test in the painting relies on.
    setAttribute(Qt::WA_Hover);
}

QSize AlertButton::sizeHint() const {
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    // A short title still gives the narrowest width of 96; a longer one grows the button by its
    // text plus the padding on both sides.
    return {std::max(narrowest, textWidth + 2 * spacing::points(Spacing::large)), buttonHeight};
}

void AlertButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    const bool keyed = hasFocus();
    QColor fill = keyed ? VorlaColor::accent(colors) : VorlaColor::controlFill(colors);
    if (isDown()) {
        // A press darkens whichever fill the focus chose: a brightness of 230 becomes 200. Hover
        // comes second and skips a button with the keyboard, whose accent must stay visible.
        fill = fill.darker(115);
    } else if (underMouse() && !keyed) {
        fill = VorlaColor::selection(colors);
    }
    RoundedShape::fill(painter, rect(), CornerRadius::control, fill);
    if (!keyed) {
        RoundedShape::strokeInside(painter, rect(), CornerRadius::control, VorlaColor::border(colors));
    }
    QColor textColor = VorlaColor::label(colors);
    if (keyed) {
        textColor = colors.color(QPalette::HighlightedText);
    } else if (m_role == Role::destructive) {
        textColor = VorlaColor::red(colors);
    }
    painter.setPen(textColor);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace vorla
