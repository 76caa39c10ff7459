#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace vorla::html {

// The ICU converter for a charset label a web page or its server gave, when the label is one that
// browsers accept; none for any other label. ICU knows far more encodings than the web uses, and some of
// them (BOCU-1, SCSU, UTF-7, …) are neither expected from a web server nor safe to feed untrusted bytes.
std::optional<QByteArray> webEncodingConverter(QByteArrayView label);

} // namespace vorla::html
