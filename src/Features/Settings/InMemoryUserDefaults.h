#pragma once

#include "Features/Settings/UserDefaults.h"

#include <QHash>

namespace vorla {

// Preferences that live only as long as the object: for isolated runs and tests.
class InMemoryUserDefaults final : public UserDefaults {
public:
    std::optional<Value> object(const QString& key) const override;
    void set(const QString& key, const Value& value) override;
    void removeObject(const QString& key) override;

private:
    QHash<QString, Value> m_values;
};

} // namespace vorla
