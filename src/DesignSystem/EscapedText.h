#pragma once

#include <QString>

class QWidget;

namespace vorla {

// Some of Qt's texts are read as rich text whenever they look like markup (every tooltip, a message box's
// informative text), and its rich-text engine loads whatever file an <img> names and opens the links it
// finds. Whatever a user typed or a server sent reaches such a text through here: a text Qt would read as
// markup is escaped, so it shows as typed; any other text is left as it is, since Qt shows it as it is.
QString escapedForRichText(const QString& plain);

// A widget's tooltip holding such a text, escaped to show as typed. Screen readers read a widget's tooltip
// as its description when it has none of its own, escaped markup and all, so it gets the text as typed.
void setPlainToolTip(QWidget& widget, const QString& plain);

} // namespace vorla
