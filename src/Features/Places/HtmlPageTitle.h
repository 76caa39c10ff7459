#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace vorla::html {

// The title a browser finds in the leading bytes of an HTML page (see titleText), decoded with the page's
// charset (a byte-order mark first, then the charset the server declared, then one the page declares in a
// meta element, else UTF-8; only charsets browsers accept) and with character references resolved, without
// control characters other than white space and format characters other than the joiners, and cut to a
// length one line can show. None when no complete title element is there.
std::optional<QString> pageTitle(QByteArrayView bytes, QByteArrayView declaredCharset);

} // namespace vorla::html
