#include "Features/Settings/JsonFileUserDefaults.h"

#include "Foundation/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVariant>

namespace vorla {
namespace {

const QString dataKey = QStringLiteral("data");

QJsonValue toJson(const UserDefaults::Value& value) {
    return std::visit(
        [](const auto& content) -> QJsonValue {
            using Content = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<Content, QByteArray>) {
                return QJsonObject{{dataKey, QString::fromLatin1(content.toBase64())}};
            } else {
                return QJsonValue(content);
            }
        },
        value);
}

std::optional<UserDefaults::Value> fromJson(const QJsonValue& json) {
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double:
        // Qt keeps a number written without a fraction as an integer.
        if (json.toVariant().typeId() == QMetaType::LongLong) {
            return json.toInteger();
        }
        return json.toDouble();
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        const QJsonValue encoded = object.value(dataKey);
        if (object.size() != 1 || !encoded.isString()) {
            return std::nullopt;
        }
        const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
            encoded.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            return std::nullopt;
        }
        return *decoded;
    }
    default:
        return std::nullopt;
    }
}

QJsonObject readObject(const QString& filePath) {
    QFile file(filePath);
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(logs::settings).noquote()
            << QStringLiteral("Could not read the preferences in %1: %2").arg(filePath, file.errorString());
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        qCWarning(logs::settings).noquote()
            << QStringLiteral("The preferences in %1 are not a JSON object (%2); the defaults apply.")
                   .arg(filePath, error.errorString());
    }
    return document.object();
}

} // namespace

JsonFileUserDefaults::JsonFileUserDefaults(QString filePath)
    : m_filePath(std::move(filePath))
    , m_values(readObject(m_filePath)) {}

QString JsonFileUserDefaults::standardFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QStringLiteral(VORLA_APPLICATION_ID) + QStringLiteral("/preferences.json");
}

std::optional<UserDefaults::Value> JsonFileUserDefaults::object(const QString& key) const {
    return fromJson(m_values.value(key));
}

void JsonFileUserDefaults::set(const QString& key, const Value& value) {
    const QJsonValue json = toJson(value);
    const auto existing = m_values.constFind(key);
    if (existing != m_values.constEnd() && *existing == json) {
        return;
    }
    m_values.insert(key, json);
    save();
}

void JsonFileUserDefaults::removeObject(const QString& key) {
    if (!m_values.contains(key)) {
        return;
    }
    m_values.remove(key);
    save();
}

void JsonFileUserDefaults::save() const {
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
        qCWarning(logs::settings).noquote()
            << QStringLiteral("Could not save the preferences to %1: %2").arg(m_filePath, file.errorString());
    }
}

} // namespace vorla
