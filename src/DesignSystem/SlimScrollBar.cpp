#include "DesignSystem/SlimScrollBar.h"

#include "DesignSystem/VorlaColor.h"

#include <QScrollBar>

namespace vorla::slimScrollBar {

void apply(QScrollBar& scrollBar) {
    scrollBar.setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
        "QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 32px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
                                .arg(VorlaColor::scrollThumb().name(QColor::HexArgb)));
}

} // namespace vorla::slimScrollBar
