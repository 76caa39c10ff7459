// Planted spacing literals: each line below is reported, once.
void lay(QBoxLayout& layout) { layout.setContentsMargins(24, 18, 24, 24); }
void gap(QBoxLayout& layout) { layout.setSpacing(8); }
void more(QBoxLayout& layout) { layout.addSpacing(spacing::points(Spacing::small) + 2); }
QMargins pad() { return QMargins(0, 4, 0, 4); }
void choose(QBoxLayout& layout, bool first) { layout.addSpacing(first ? 0 : 12); }
