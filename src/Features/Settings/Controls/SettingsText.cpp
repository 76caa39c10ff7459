#include "Features/Settings/Controls/SettingsText.h"

#include "Features/Settings/Controls/SettingsSymbol.h"

#include <QLabel>

namespace vorla {

QLabel* makeCaptionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    makeSecondary(*label);
    return label;
}

QColor secondaryTextColor(const QPalette& palette) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.6F);
    return color;
}

QColor errorTextColor(const QPalette& palette) {
    return isDarkAppearance(palette) ? QColor(0xff, 0x45, 0x3a) : QColor(0xd7, 0x00, 0x15);
}

void makeSecondary(QLabel& label) {
    setTextColor(label, secondaryTextColor(label.palette()));
}

void setTextColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

} // namespace vorla
