/*
 * Keeps preferences in a hash in memory, so set() overwrites an earlier value, removing an absent
 * key does nothing, and object() returns nothing for one.
 */
#include "Features/Settings/InMemoryUserDefaults.h"

namespace vorla {

std::optional<UserDefaults::Value> InMemoryUserDefaults::object(const QString& key) const {
    const auto found = m_values.constFind(key);
    if (found == m_values.cend()) {
        return std::nullopt;
    }
    return *found;
}

void InMemoryUserDefaults::set(const QString& key, const Value& value) {
    m_values.insert(key, value);
}

void InMemoryUserDefaults::removeObject(const QString& key) {
    m_values.remove(key);
}

} // namespace vorla
