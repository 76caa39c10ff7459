#pragma once

#include <QString>
#include <QUrl>

namespace vorla::testing {

// An address as a test writes it.
inline QUrl url(const char* text) {
    return QUrl(QString::fromLatin1(text));
}

} // namespace vorla::testing
