#pragma once

#include <QString>
#include <QStringView>

namespace vorla::html {

// Resolves the character references of a text as a browser does in the text of an element: every named
// reference of HTML (those browsers also read without their ";" included, the longest name winning),
// numeric ones with the replacements browsers make (U+FFFD for nothing, a surrogate or past Unicode, the
// Windows-1252 characters for 128 to 159); an "&" that starts none stays as written.
QString decodeCharacterReferences(QStringView text);

} // namespace vorla::html
