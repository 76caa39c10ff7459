/*
 * Draws one selectable option: a tinted mark followed by a label. present() stores the label, the
 * selection flag and the selected colour, then asks for a new layout and a repaint; sizeHint() and
 * paintEvent() read that state back. Both use the same padding, mark size and gap, so a change to
 * the drawing must be matched in the measuring.
 */
#include "Features/Overlay/Views/Thread/StatusComposerOption.h"

#include "DesignSystem/ImageResource.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"

#include <QFontMetrics>
#include <QPainter>

namespace vorla {

namespace {

constexpr int horizontalPadding = spacing::points(Spacing::small);
constexpr int verticalPadding = spacing::points(Spacing::xSmall);
constexpr int markGap = spacing::points(Spacing::xxSmall);
// The turn's image is set in a 14-point font.
constexpr int markSide = 14;

} // namespace

StatusComposerOption::StatusComposerOption(ThreadTurn turn, QWidget* parent)
    : QAbstractButton(parent)
    , m_turn(turn) {
    setFont(VorlaFont::system(12, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // One option of the turn choice: checked like a radio button, so a screen reader tells which holds.
    setCheckable(true);
    // Qt unchecks sibling buttons when one is checked, and refuses to uncheck the checked one
    // before another takes over. Drawing therefore goes by m_selected, which takes the given value
    // at once.
    setAutoExclusive(true);
    overlayAccessibility::setRole(*this, QAccessible::RadioButton);
    setAccessibleDescription(QStringLiteral("Responsibility after saving the status update."));
}

void StatusComposerOption::present(const QString& label, bool selected, const QColor& selectedColor) {
    m_selected = selected;
    setChecked(selected);
    m_selectedColor = selectedColor;
    setText(label);
    setAccessibleName(label);
    // The labels differ in width, so the row has to ask for sizeHint() again.
    updateGeometry();
    update();
}

QColor StatusComposerOption::labelColor() const {
    return m_selected ? m_selectedColor : VorlaColor::secondaryLabel(palette());
}

const ImageResource& StatusComposerOption::mark() const {
    return m_turn == ThreadTurn::mine ? ImageResource::vorlaYourTurn() : ImageResource::vorlaWaiting();
}

QSize StatusComposerOption::sizeHint() const {
    const QFontMetrics metrics(font());
    const int width = markSide + markGap + metrics.horizontalAdvance(text());
    return {width + 2 * horizontalPadding, std::max(metrics.height(), markSide) + 2 * verticalPadding};
}

void StatusComposerOption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = labelColor();
    painter.setPen(color);
    QRect content = rect().marginsRemoved({horizontalPadding, 0, horizontalPadding, 0});
    // QRect::center() rounds down, hence the + 1. In a height of 20 the centre is 9, so the mark
    // starts at 9 + 1 - 7 = 3 and leaves 3 points above and below.
    mark().paint(painter,
                 QRectF(content.left(), content.center().y() + 1 - markSide / 2.0, markSide, markSide),
                 color);
    content.setLeft(content.left() + markSide + markGap);
    painter.setFont(font());
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace vorla
