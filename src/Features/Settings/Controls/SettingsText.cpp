/*
 * Builds captions and recolours labels through their palettes: makeCaptionLabel() calls
 * makeSecondary(), which passes a colour derived from the label's palette to setTextColor().
 */
#include "Features/Settings/Controls/SettingsText.h"

#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"

#include <QLabel>

namespace vorla {

QLabel* makeCaptionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(VorlaFont::callout());
    makeSecondary(*label);
    return label;
}

void makeSecondary(QLabel& label) {
    setTextColor(label, VorlaColor::secondaryLabel(label.palette()));
}

void setTextColor(QLabel& label, const QColor& color) {
    // QLabel draws its text with the WindowText role, so changing that one entry is enough.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

} // namespace vorla
