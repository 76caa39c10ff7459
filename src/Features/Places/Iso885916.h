#pragma once

#include <QByteArrayView>
#include <QString>

namespace vorla::html {

// Text in ISO-8859-16 (Latin-10, for Romanian and its neighbours), which browsers read but the ICU data
// Debian ships has no converter for.
QString decodeIso885916(QByteArrayView bytes);

} // namespace vorla::html
