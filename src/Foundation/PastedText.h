#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class QMimeData;

namespace vorla::pastedText {

// A paste inserts no more than this many UTF-16 units: laying out a paste of megabytes would hold the app
// for seconds. What goes past it is left out, as a line edit leaves out what goes past its length, and is
// not even read from the program that holds it.
inline constexpr qsizetype longest = 100'000;

// What a paste of the data inserts (shortened): its plain text; when it holds none, its first URL (a file or
// a link copied as a URL only). None for data without either, such as only an image, or no data at all.
std::optional<QString> of(const QMimeData* data);

// The text cut to what a paste inserts, never between the two halves of a character.
QString shortened(QString text);

} // namespace vorla::pastedText
