// The token file itself holds the values and is not checked.
QColor VorlaColor::orange(const QPalette& palette) { return isDark(palette) ? QColor(255, 159, 10) : QColor(240, 134, 0); }
