#include "DesignSystem/SlimScrollBar.h"

#include "DesignSystem/CornerRadius.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"

#include <QScrollBar>

namespace vorla::slimScrollBar {

namespace {

// The bar's own metrics: a thumb thin enough to sit in the panel's margin, and long enough to grab.
constexpr int barWidth = 10;
constexpr int thumbMinimumLength = 32;

} // namespace

void apply(QScrollBar& scrollBar) {
    const int inset = spacing::points(Spacing::xxxSmall);
    scrollBar.setStyleSheet(
        QStringLiteral(
            "QScrollBar:vertical { background: transparent; width: %1px; margin: %2px %2px %2px 0; }"
            "QScrollBar::handle:vertical { background: %3; border-radius: %4px; min-height: %5px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(barWidth)
            .arg(inset)
            .arg(VorlaColor::scrollThumb().name(QColor::HexArgb))
            .arg(cornerRadius::rawValue(CornerRadius::keycap))
            .arg(thumbMinimumLength));
}

} // namespace vorla::slimScrollBar
