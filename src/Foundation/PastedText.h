#pragma once

#include <QString>
#include <optional>

class QMimeData;

namespace vorla::pastedText {

// What a paste of the data inserts: its plain text; when it holds none, its first URL (a file or a link
// copied as a URL only). None for data without either, such as only an image, or no data at all.
std::optional<QString> of(const QMimeData* data);

} // namespace vorla::pastedText
