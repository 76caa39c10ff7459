/*
 * Measures and paints a key cap from its display text. A key goes through keyGlyphs::linuxText()
 * before it is measured or drawn: the widget converts it in setKey() and keeps the result, while
 * the static sizeFor() and paint() convert at each call. Both routes end in capSize() and
 * paintCap(), so a delegate's cap matches the widget's.
 */
#include "DesignSystem/ShortcutKeycap.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Foundation/KeyGlyphs.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace vorla {

namespace {

constexpr int minimumSide = 20;

QFont keyFont() {
    return VorlaFont::system(12);
}

// Text 30 wide gives 30 + 4 + 4 = 38; text 7 wide gives 15, which is raised to 20.
QSize capSize(const QString& text) {
    const QFontMetrics metrics(keyFont());
    const QMargins padding = spacing::margins(spacing::horizontal, Spacing::xxSmall) +
                             spacing::margins(spacing::vertical, Spacing::xxxSmall);
    const QSize content(metrics.horizontalAdvance(text), metrics.height());
    return {std::max(minimumSide, content.width() + padding.left() + padding.right()),
            std::max(minimumSide, content.height() + padding.top() + padding.bottom())};
}

void paintCap(QPainter& painter, const QRect& rect, const QString& text, const QPalette& palette) {
    RoundedShape::fill(painter, rect, CornerRadius::keycap, VorlaColor::controlFill(palette));
    painter.save();
    painter.setFont(keyFont());
    painter.setPen(VorlaColor::secondaryLabel(palette));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

} // namespace

ShortcutKeycap::ShortcutKeycap(const QString& key, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setKey(key);
}

void ShortcutKeycap::setKey(const QString& key) {
    // m_key starts out empty, so the text is tested as well: a cap built with an empty key still
    // goes through the steps below.
    if (key == m_key && !m_text.isEmpty()) {
        return;
    }
    m_key = key;
    m_text = keyGlyphs::linuxText(key);
    setAccessibleName(m_text);
    // The size hint follows the text and the size policy is fixed, so the layout must ask for the
    // hint again.
    updateGeometry();
    update();
}

QSize ShortcutKeycap::sizeHint() const {
    return capSize(m_text);
}

QSize ShortcutKeycap::sizeFor(const QString& key) {
    return capSize(keyGlyphs::linuxText(key));
}

void ShortcutKeycap::paint(QPainter& painter, const QRect& rect, const QString& key,
                           const QPalette& palette) {
    paintCap(painter, rect, keyGlyphs::linuxText(key), palette);
}

void ShortcutKeycap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCap(painter, rect(), m_text, palette());
}

} // namespace vorla
