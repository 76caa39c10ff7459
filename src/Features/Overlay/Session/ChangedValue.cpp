/*
 * Compares text by canonical equivalence for assignChanged, so é as one code point equals e with a
 * combining accent; lists must also match in length and order.
 */
#include "Features/Overlay/Session/ChangedValue.h"

#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla::changed_value_detail {

bool sameValue(const QString& first, const QString& second) {
    return unicode::canonicallyEqual(first, second);
}

bool sameValue(const std::optional<QString>& first, const std::optional<QString>& second) {
    // Presence is compared first, so second is dereferenced only when both hold text; two absent
    // values are equal.
    return first.has_value() == second.has_value() && (!first || unicode::canonicallyEqual(*first, *second));
}

bool sameValue(const QStringList& first, const QStringList& second) {
    return std::ranges::equal(first, second, unicode::canonicallyEqual);
}

} // namespace vorla::changed_value_detail
