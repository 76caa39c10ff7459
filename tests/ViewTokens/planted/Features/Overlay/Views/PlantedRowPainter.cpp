// Planted colour literals: each line below must be reported, once.
QColor orange() { return QColor(255, 149, 0); }
QColor named() { return QColor(u"#ff9500"_s); }
void pen(QPainter& painter) { painter.setPen(Qt::white); }
QColor hsl() { return QColor::fromHsl(30, 255, 128); }
struct Look { QRgb tint; };
QColor gold() { return QColorConstants::Svg::gold; }
