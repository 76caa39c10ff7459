#include "Features/Settings/JsonFileUserDefaults.h"

#include "Foundation/LogCategories.h"
#include "Foundation/PrivateFiles.h"

#include <QJsonDocument>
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

// Far more than every preference there is will ever take, and room for the notification ledger that
// earlier versions kept here, several megabytes for a large store, so that it can be moved out.
constexpr qint64 maximumFileBytes = 16 * 1024 * 1024;

// The preferences in the file: empty when there is none, nothing when it cannot be read or parsed.
std::optional<QJsonObject> readObject(const QString& filePath) {
    const std::expected<std::optional<QByteArray>, QString> contents =
        PrivateFiles::read(filePath, maximumFileBytes);
    if (!contents) {
        qCWarning(logs::settings).noquote()
            << QStringLiteral("Could not read the preferences in %1 (%2); the defaults apply and the file "
                              "will be kept aside.")
                   .arg(filePath, contents.error());
        return std::nullopt;
    }
    if (!*contents) {
        return QJsonObject();
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(**contents, &error);
    if (!document.isObject()) {
        qCWarning(logs::settings).noquote()
            << QStringLiteral("The preferences in %1 are not a JSON object (%2); the defaults apply and the "
                              "file will be kept aside.")
                   .arg(filePath, error.errorString());
        return std::nullopt;
    }
    return document.object();
}

} // namespace

JsonFileUserDefaults::JsonFileUserDefaults(QString filePath)
    : m_filePath(std::move(filePath)) {
    std::optional<QJsonObject> values = readObject(m_filePath);
    m_fileUnreadable = !values;
    m_values = std::move(values).value_or(QJsonObject());
}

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

void JsonFileUserDefaults::save() {
    // Writing the few values of this run over a file that could not be read would lose every other
    // setting it holds, so it goes aside first; if it cannot, nothing is written.
    if (m_fileUnreadable) {
        const auto aside = PrivateFiles::moveAside(m_filePath);
        if (!aside) {
            qCWarning(logs::settings).noquote()
                << QStringLiteral("Could not save the preferences to %1: %2").arg(m_filePath, aside.error());
            return;
        }
        if (!aside->isEmpty()) {
            qCWarning(logs::settings).noquote()
                << QStringLiteral("Moved the unreadable preferences %1 aside to %2.").arg(m_filePath, *aside);
        }
        m_fileUnreadable = false;
    }
    if (auto written =
            PrivateFiles::write(m_filePath, QJsonDocument(m_values).toJson(QJsonDocument::Indented));
        !written) {
        qCWarning(logs::settings).noquote()
            << QStringLiteral("Could not save the preferences to %1: %2").arg(m_filePath, written.error());
    }
}

} // namespace vorla
