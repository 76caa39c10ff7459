#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace vorla::html {

// The text of the first title element in the leading bytes of an HTML page, decoded with the page's charset
// (a byte-order mark first, then the charset the server declared, then one the page declares in a meta
// element, else UTF-8) and with character references resolved. None when no complete title element is there.
std::optional<QString> pageTitle(QByteArrayView bytes, QByteArrayView declaredCharset);

// Resolves numeric character references and the named references of HTML 4 (plus "&apos;"); anything
// else is left as written.
QString decodeCharacterReferences(QStringView text);

} // namespace vorla::html
