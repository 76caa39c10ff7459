// Nothing here is a colour literal: tokens, a transparent fill, palette roles and a copied colour.
void paint(QPainter& painter, const QPalette& palette) {
    painter.fillRect(QRect(0, 0, 4, 4), Qt::transparent);
    painter.setPen(VorlaColor::orange(palette));
    QColor copy(palette.color(QPalette::WindowText));
    const QColor token = QColor(VorlaColor::red(palette));
    const int issue = 12; // "#12 is an issue number, not a colour"
    painter.setBrush(Qt::NoBrush);
}
// Nor are steps of the scale, named lengths and zero margins spacing literals.
void lay(QBoxLayout& layout) {
    layout.setContentsMargins(spacing::margins(Spacing::medium));
    layout.setContentsMargins(0, 0, 0, 0);
    layout.setSpacing(spacing::points(Spacing::xxSmall));
    layout.addSpacing(markSide);
    layout.setContentsMargins({});
}
