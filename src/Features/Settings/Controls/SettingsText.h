#pragma once

#include <QString>

class QColor;
class QLabel;
class QWidget;

namespace vorla {

// A caption: the callout font in the secondary colour, wrapping onto as many lines as it needs.
// User-visible texts are shown as plain text.
QLabel* makeCaptionLabel(const QString& text, QWidget* parent = nullptr);

// Gives a label the secondary colour of its palette.
void makeSecondary(QLabel& label);

// Gives a label the given colour while keeping its palette otherwise.
void setTextColor(QLabel& label, const QColor& color);

} // namespace vorla
