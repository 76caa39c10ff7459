/*
 * Turns the ledger into JSON and back. Writing nests one object for each request under its
 * identifier, beside the list of told events. Reading checks the outer members first and then
 * decodes the requests one by one; the first error ends it, so a caller gets a whole ledger or
 * none.
 */
#include "Features/Notifications/ThreadNotificationLedger.h"

#include "Foundation/Json.h"

namespace vorla {

using namespace Qt::StringLiterals;

namespace {

JsonDecoded<ThreadNotificationLedger::Scheduled> scheduledFromJson(const QJsonValue& value) {
    const JsonDecoded<QJsonObject> object = json::readObject(value);
    if (!object) {
        return std::unexpected(object.error());
    }
    json::ObjectReader reader(*object);
    // A member that fails to read does not return from here; the reader remembers the error and
    // result() hands it out in place of the value.
    ThreadNotificationLedger::Scheduled scheduled{
        .eventIDs = reader.required(
            "eventIDs"_L1, [](const QJsonValue& ids) { return json::readArrayOf(ids, json::readString); }),
        .delivery = reader.required("delivery"_L1, json::readDate),
        .isCatchUp = reader.required("isCatchUp"_L1, json::readBool),
    };
    return reader.result(std::move(scheduled));
}

} // namespace

QByteArray ThreadNotificationLedger::toJson() const {
    QList<std::pair<QString, QByteArray>> entries;
    for (auto entry = scheduled.cbegin(); entry != scheduled.cend(); ++entry) {
        entries.append(
            {entry.key(), json::writeObject({
                              {"eventIDs"_L1, json::writeArrayOf(entry->eventIDs, json::writeString)},
                              {"delivery"_L1, json::writeDate(entry->delivery)},
                              {"isCatchUp"_L1, json::writeBool(entry->isCatchUp)},
                          })});
    }
    // A set has no fixed order, so equal ledgers may give different bytes. Compare ledgers, not
    // their JSON.
    return json::writeObject({
        {"consumedEventIDs"_L1, json::writeArrayOf(consumedEventIDs.values(), json::writeString)},
        {"scheduled"_L1, json::writeDictionary(entries)},
    });
}

JsonDecoded<ThreadNotificationLedger> ThreadNotificationLedger::fromJson(const QByteArray& data) {
    const JsonDecoded<QJsonObject> object = json::decode(data, json::readObject);
    if (!object) {
        return std::unexpected(object.error());
    }
    json::ObjectReader reader(*object);
    const QStringList consumed = reader.required("consumedEventIDs"_L1, [](const QJsonValue& ids) {
        return json::readArrayOf(ids, json::readString);
    });
    const QJsonObject entries = reader.required("scheduled"_L1, json::readObject);
    // Both members are checked before the requests are walked, or a missing one could pass for an
    // empty ledger.
    if (reader.error()) {
        return std::unexpected(*reader.error());
    }
    ThreadNotificationLedger ledger;
    // Identifiers listed twice collapse into one here.
    ledger.consumedEventIDs = QSet<QString>(consumed.cbegin(), consumed.cend());
    for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry) {
        // One bad request fails the whole ledger: dropping it alone would lose track of a request
        // that was posted.
        JsonDecoded<Scheduled> scheduled = scheduledFromJson(entry.value());
        if (!scheduled) {
            return std::unexpected(scheduled.error());
        }
        ledger.scheduled.insert(entry.key(), std::move(*scheduled));
    }
    return ledger;
}

} // namespace vorla
