#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vorla {

// The session's observable fields change only by value: assigning an equal value (a canonically equivalent
// text) stores it and tells nobody.
namespace changed_value_detail {

template <typename T> bool sameValue(const T& first, const T& second) {
    return first == second;
}
bool sameValue(const QString& first, const QString& second);
bool sameValue(const std::optional<QString>& first, const std::optional<QString>& second);
bool sameValue(const QStringList& first, const QStringList& second);

} // namespace changed_value_detail

// Stores the value; true when it differs from the one it replaced.
template <typename T> bool assignChanged(T& field, const T& value) {
    const bool differs = !changed_value_detail::sameValue(field, value);
    field = value;
    return differs;
}

} // namespace vorla
