#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

namespace vorla {

// The user's preferences store: typed values under text keys, an absent key meaning "never set". The kinds
// are kept apart (a boolean is not the integer 1), because what a preference falls back to depends on the
// kind of value stored under its key.
class UserDefaults {
public:
    using Value = std::variant<bool, qint64, double, QString, QByteArray>;

    virtual ~UserDefaults() = default;

    virtual std::optional<Value> object(const QString& key) const = 0;
    virtual void set(const QString& key, const Value& value) = 0;
    virtual void removeObject(const QString& key) = 0;

    // The lenient boolean reading of a key: numbers are true unless zero, texts when they read "yes", "true"
    // or a non-zero integer; anything else, and an absent key, is false.
    bool boolean(const QString& key) const;

    // The bytes stored under the key, when they are bytes.
    std::optional<QByteArray> data(const QString& key) const;

protected:
    UserDefaults() = default;
    UserDefaults(const UserDefaults&) = default;
    UserDefaults& operator=(const UserDefaults&) = default;
};

} // namespace vorla
