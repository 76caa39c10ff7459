/*
 * Lays out and paints one row of icon, title and keycap by hand. Constructor and setContent() both
 * go through apply(), which hands the content to the button's text, enabled state, accessible name
 * and tooltip and then asks for a new size and a repaint. Whether there is an action decides the
 * padding, the highlight and whether clicks count.
 */
#include "DesignSystem/CommandHint.h"

#include "DesignSystem/EscapedText.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/ShortcutKeycap.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Foundation/KeyGlyphs.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace vorla {

namespace {

constexpr int iconSide = 13;
// Used both before the keycap and after the icon, in sizeHint() and paintEvent() alike.
constexpr int itemSpacing = spacing::points(Spacing::xSmall);

QFont titleFont() {
    return VorlaFont::system(13, QFont::Medium);
}

} // namespace

CommandHint::CommandHint(Content content, QWidget* parent)
    : QAbstractButton(parent)
    , m_content(std::move(content)) {
    // The overlay's keys belong to its key monitor; a hint is reached by its key or the pointer.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy runs: the action may lead to new content for this very hint.
        if (const std::function<void()> action = m_content.action) {
            action();
        }
    });
    apply();
}

void CommandHint::setContent(Content content) {
    m_content = std::move(content);
    apply();
}

void CommandHint::apply() {
    setText(m_content.title);
    setEnabled(m_content.enabled);
    setAccessibleName(m_content.title);
    const QString key = keyText();
    const QString help =
        key.isEmpty() ? m_content.title : m_content.title + QStringLiteral(" (") + key + u')';
    setPlainToolTip(*this, help);
    // The size policy is fixed, so a longer title or key gets its room only when the layout asks
    // sizeHint() again.
    updateGeometry();
    update();
}

QString CommandHint::keyText() const {
    return keyGlyphs::linuxText(m_content.key);
}

bool CommandHint::isHighlighted() const {
    // isEnabled() is false also inside a disabled container.
    return hasAction() && m_hovered && isEnabled();
}

QMargins CommandHint::padding() const {
    if (!hasAction()) {
        // A plain label has no fill to keep clear of, so its text starts at the widget's very
        // edge.
        return {};
    }
    return spacing::margins(spacing::horizontal, Spacing::xSmall) +
           spacing::margins(spacing::vertical, Spacing::xxSmall);
}

// Adds up the same parts in the same order as paintEvent() places them. A change to one needs the
// same change in the other, or the row is cut off or leaves a gap.
QSize CommandHint::sizeHint() const {
    const QFontMetrics metrics(titleFont());
    int width = metrics.horizontalAdvance(m_content.title);
    int height = metrics.height();
    if (m_content.icon) {
        width += iconSide + itemSpacing;
        height = std::max(height, iconSide);
    }
    if (!m_content.key.isEmpty()) {
        const QSize cap = ShortcutKeycap::sizeFor(m_content.key);
        width += itemSpacing + cap.width();
        height = std::max(height, cap.height());
    }
    const QMargins margins = padding();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void CommandHint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    if (!isEnabled()) {
        // Set before anything is drawn, so icon, title and keycap all fade alike.
        painter.setOpacity(0.45);
    }
    if (isHighlighted()) {
        RoundedShape::fill(painter, rect(), CornerRadius::control, VorlaColor::selection(colors));
    }
    const QRect content = rect().marginsRemoved(padding());
    int x = content.left();
    if (m_content.icon) {
        // The row is in the secondary style: the icon shows it, the title sets its own primary colour.
        const QRect iconRect(x, content.center().y() - iconSide / 2, iconSide, iconSide);
        m_content.icon->paint(painter, iconRect, VorlaColor::secondaryLabel(colors));
        x += iconSide + itemSpacing;
    }
    const QFontMetrics metrics(titleFont());
    const int titleWidth = metrics.horizontalAdvance(m_content.title);
    painter.setFont(titleFont());
    painter.setPen(VorlaColor::label(colors));
    painter.drawText(QRect(x, content.top(), titleWidth, content.height()),
                     Qt::AlignVCenter | Qt::TextSingleLine, m_content.title);
    x += titleWidth + itemSpacing;
    if (!m_content.key.isEmpty()) {
        const QSize cap = ShortcutKeycap::sizeFor(m_content.key);
        // QRect::center() rounds down, which the added 1 makes up for. In a content area 20 high
        // from 0 the centre is 9, so a cap 18 high starts at 9 - 9 + 1 = 1 and leaves one pixel
        // above and below.
        ShortcutKeycap::paint(painter, QRect(QPoint(x, content.center().y() - cap.height() / 2 + 1), cap),
                              m_content.key, colors);
    }
}

bool CommandHint::hitButton(const QPoint& position) const {
    // Tests the same rounded shape as the highlight, so a click in a corner outside it does
    // nothing.
    return hasAction() && RoundedShape::path(rect(), CornerRadius::control).contains(position);
}

void CommandHint::enterEvent(QEnterEvent* event) {
    // Recorded even for a hint without an action, so one that gains an action under the pointer
    // highlights at once.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CommandHint::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace vorla
