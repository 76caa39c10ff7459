#pragma once

#include <QString>

class QColor;
class QLabel;
class QPalette;
class QWidget;

namespace vorla {

// A caption: the smaller callout size in the secondary colour, wrapping onto as many lines as it needs.
// User-visible texts are shown as plain text.
QLabel* makeCaptionLabel(const QString& text, QWidget* parent = nullptr);

// The secondary colour of a palette: its text colour, faded.
QColor secondaryTextColor(const QPalette& palette);

// The red of error lines, readable on the palette's light or dark background.
QColor errorTextColor(const QPalette& palette);

// Gives a label the secondary colour of its palette.
void makeSecondary(QLabel& label);

// Gives a label the given colour while keeping its palette otherwise.
void setTextColor(QLabel& label, const QColor& color);

} // namespace vorla
