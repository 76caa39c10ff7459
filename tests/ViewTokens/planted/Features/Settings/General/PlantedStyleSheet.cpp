// Planted style-sheet colours: both lines are reported.
void style(QWidget& widget) { widget.setStyleSheet(u"color: #d70015"_s); }
void tint(QWidget& widget) { widget.setStyleSheet(u"background: rgba(0, 0, 0, 40)"_s); }
