#include "Platform/PendingNotificationFile.h"

#include "Foundation/PrivateFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorla {

using namespace Qt::StringLiterals;

namespace {

std::optional<PendingNotification> fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue identifier = object.value("identifier"_L1);
    const QJsonValue title = object.value("title"_L1);
    const QJsonValue body = object.value("body"_L1);
    const QJsonValue delivery = object.value("delivery"_L1);
    if (!identifier.isString() || !title.isString() || !body.isString() || !delivery.isDouble()) {
        return std::nullopt;
    }
    return PendingNotification{
        .identifier = identifier.toString(),
        .content = {.title = title.toString(),
                    .body = body.toString(),
                    .playsSound = object.value("sound"_L1).toBool(),
                    .userInfo = object.value("userInfo"_L1).toObject().toVariantMap()},
        .delivery = Date(delivery.toDouble()),
    };
}

QJsonObject toJson(const PendingNotification& request) {
    return {
        {"identifier"_L1, request.identifier},
        {"title"_L1, request.content.title},
        {"body"_L1, request.content.body},
        {"sound"_L1, request.content.playsSound},
        {"userInfo"_L1, QJsonObject::fromVariantMap(request.content.userInfo)},
        {"delivery"_L1, request.delivery.secondsSinceReferenceDate()},
    };
}

} // namespace

QList<PendingNotification> PendingNotificationFile::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<PendingNotification> requests;
    for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array()) {
        if (std::optional<PendingNotification> request = fromJson(entry)) {
            requests.append(std::move(*request));
        }
    }
    return requests;
}

std::expected<void, QString> PendingNotificationFile::write(const QString& path,
                                                            const QList<PendingNotification>& requests) {
    QJsonArray entries;
    for (const PendingNotification& request : requests) {
        entries.append(toJson(request));
    }
    return PrivateFiles::write(path, QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

} // namespace vorla
