#pragma once

#include "Features/Settings/UserDefaults.h"

#include <QJsonObject>

namespace vorla {

// Preferences kept in one JSON object in a file, read once at construction and rewritten atomically after
// every change. Booleans, numbers and texts are stored as JSON's own values, bytes as {"data": "<base64>"}.
// A file that is missing, unreadable or malformed reads as empty; an unreadable or malformed one is moved
// aside to "preferences.json.unreadable" before the first write, never written over. Values of an unknown
// shape read as absent and are carried over unchanged when the file is rewritten. The file is the user's
// alone.
class JsonFileUserDefaults final : public UserDefaults {
public:
    explicit JsonFileUserDefaults(QString filePath);

    // "preferences.json" in the application's folder of the user's configuration directory.
    static QString standardFilePath();

    std::optional<Value> object(const QString& key) const override;
    void set(const QString& key, const Value& value) override;
    void removeObject(const QString& key) override;

private:
    // A failed write keeps the new values for this run; the next change tries again.
    void save();

    QString m_filePath;
    QJsonObject m_values;
    bool m_fileUnreadable = false;
};

} // namespace vorla
