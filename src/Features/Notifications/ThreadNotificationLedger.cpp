#include "Features/Notifications/ThreadNotificationLedger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorla {

namespace {

const QString consumedKey = QStringLiteral("consumedEventIDs");
const QString scheduledKey = QStringLiteral("scheduled");
const QString eventIDsKey = QStringLiteral("eventIDs");
const QString deliveryKey = QStringLiteral("delivery");
const QString isCatchUpKey = QStringLiteral("isCatchUp");

std::optional<QStringList> strings(const QJsonValue& value) {
    if (!value.isArray()) {
        return std::nullopt;
    }
    QStringList result;
    for (const QJsonValue element : value.toArray()) {
        if (!element.isString()) {
            return std::nullopt;
        }
        result.append(element.toString());
    }
    return result;
}

std::optional<ThreadNotificationLedger::Scheduled> scheduledFromJson(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const auto eventIDs = strings(object.value(eventIDsKey));
    const QJsonValue delivery = object.value(deliveryKey);
    const QJsonValue isCatchUp = object.value(isCatchUpKey);
    if (!eventIDs || !delivery.isDouble() || !isCatchUp.isBool()) {
        return std::nullopt;
    }
    return ThreadNotificationLedger::Scheduled{*eventIDs, Date(delivery.toDouble()), isCatchUp.toBool()};
}

} // namespace

QByteArray ThreadNotificationLedger::toJson() const {
    QJsonArray consumed;
    for (const QString& id : consumedEventIDs) {
        consumed.append(id);
    }
    QJsonObject entries;
    for (auto entry = scheduled.cbegin(); entry != scheduled.cend(); ++entry) {
        entries.insert(entry.key(), QJsonObject{
                                        {eventIDsKey, QJsonArray::fromStringList(entry->eventIDs)},
                                        {deliveryKey, entry->delivery.secondsSinceReferenceDate()},
                                        {isCatchUpKey, entry->isCatchUp},
                                    });
    }
    return QJsonDocument(QJsonObject{{consumedKey, consumed}, {scheduledKey, entries}})
        .toJson(QJsonDocument::Compact);
}

std::optional<ThreadNotificationLedger> ThreadNotificationLedger::fromJson(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const auto consumed = strings(object.value(consumedKey));
    const QJsonValue entries = object.value(scheduledKey);
    if (!consumed || !entries.isObject()) {
        return std::nullopt;
    }
    ThreadNotificationLedger ledger;
    ledger.consumedEventIDs = QSet<QString>(consumed->cbegin(), consumed->cend());
    const QJsonObject entriesObject = entries.toObject();
    for (auto entry = entriesObject.constBegin(); entry != entriesObject.constEnd(); ++entry) {
        auto scheduled = scheduledFromJson(entry.value());
        if (!scheduled) {
            return std::nullopt;
        }
        ledger.scheduled.insert(entry.key(), std::move(*scheduled));
    }
    return ledger;
}

} // namespace vorla
