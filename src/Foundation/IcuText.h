#pragma once

#include <QString>
#include <unicode/unistr.h>

namespace vorla {

// QString and ICU both hold UTF-16, so these conversions copy code units without re-encoding.
inline icu::UnicodeString toUnicodeString(QStringView text) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

inline QString toQString(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace vorla
