/*
 * Converts threads, their Places, events and reminders, and tags to JSON and back. The writers
 * nest, each calling those of the values it contains, and the readers mirror them key by key, so a
 * key changed on one side must change on the other. A reader first checks the outer shape and
 * returns at once if it is wrong; after that it reads all fields through an ObjectReader, whose
 * result call at the end gives either the value or the error.
 */
#include "Features/Threads/ThreadJson.h"

namespace vorla {

using namespace Qt::Literals::StringLiterals;

namespace {

// The text written must be one that threadTurnFromText takes back, as with writeIcon and
// placeIconFromText.
QByteArray writeTurn(ThreadTurn turn) {
    return json::writeString(toText(turn));
}

QByteArray writeIcon(PlaceIcon icon) {
    return json::writeString(toText(icon));
}

QByteArray writeText(const QString& text) {
    return json::writeString(text);
}

// Reads an enum stored as text. A value that is no string passes on the string reader's error; a
// string that fromText does not know becomes an invalidValue error naming the type and the text,
// as in: Cannot make a ThreadTurn from "abc".
template <typename Enum>
JsonDecoded<Enum> readCaseText(const QJsonValue& value, std::optional<Enum> (*fromText)(QStringView),
                               QLatin1StringView typeName) {
    const JsonDecoded<QString> text = json::readString(value);
    if (!text) {
        return std::unexpected(text.error());
    }
    if (const std::optional<Enum> found = fromText(*text)) {
        return *found;
    }
    // Both arguments go into one arg call, which fills the places in a single pass, so a "%1"
    // within the faulty text is left alone.
    return std::unexpected(
        JsonDecodingError{JsonDecodingError::Kind::invalidValue,
                          QStringLiteral("Cannot make a %1 from \"%2\".").arg(typeName, *text)});
}

JsonDecoded<ThreadTurn> readTurn(const QJsonValue& value) {
    return readCaseText(value, threadTurnFromText, "ThreadTurn"_L1);
}

JsonDecoded<PlaceIcon> readIcon(const QJsonValue& value) {
    return readCaseText(value, placeIconFromText, "PlaceIcon"_L1);
}

// Gives the array reading the one-argument form that ObjectReader is passed for a field;
// readEvents does the same for events.
JsonDecoded<QList<QUuid>> readUuids(const QJsonValue& value) {
    return json::readArrayOf(value, json::readUuid);
}

JsonDecoded<QList<ThreadEvent>> readEvents(const QJsonValue& value) {
    return json::readArrayOf(value, threadEventFromJson);
}

} // namespace

// Fields that may be missing go through transform, so an absent one reaches writeObject as an
// empty optional and its writer is not called. The member named value is stored under "notes", the
// key the reader asks for.
QByteArray toJson(const ThreadReference& reference) {
    return json::writeObject({
        {"id"_L1, json::writeUuid(reference.id)},
        {"label"_L1, json::writeString(reference.label)},
        {"icon"_L1, reference.icon.transform(writeIcon)},
        {"addedAt"_L1, json::writeDate(reference.addedAt)},
        {"targetThreadID"_L1, reference.targetThreadID.transform(json::writeUuid)},
        {"notes"_L1, reference.value.transform(writeText)},
    });
}

QByteArray toJson(const QList<ThreadReference>& references) {
    // The lambda picks the overload, since the bare name toJson stands for several functions and
    // cannot be passed as one.
    return json::writeArrayOf(references, [](const ThreadReference& reference) { return toJson(reference); });
}

// The event's kind is the single key of the outer object, its fields the object inside:
// {"resolved": {"id": ..., "timestamp": ...}}. threadEventFromJson chooses its branch by that key.
QByteArray toJson(const ThreadEvent& event) {
    if (const ThreadEvent::Update* update = event.update()) {
        const auto writePlaces = [](const QList<ThreadReference>& places) { return toJson(places); };
        return json::writeObject({
            {"update"_L1, json::writeObject({
                              {"id"_L1, json::writeUuid(update->id)},
                              {"timestamp"_L1, json::writeDate(update->timestamp)},
                              {"text"_L1, json::writeString(update->text)},
                              {"turn"_L1, writeTurn(update->turn)},
                              {"previousPlaces"_L1, update->previousPlaces.transform(writePlaces)},
                          })},
        });
    }
    // What is no update is taken to be a resolution; std::get would throw for a further
    // alternative, so a new kind of event needs its own branch above this.
    const auto& resolved = std::get<ThreadEvent::Resolved>(event.value);
    return json::writeObject({
        {"resolved"_L1, json::writeObject({
                            {"id"_L1, json::writeUuid(resolved.id)},
                            {"timestamp"_L1, json::writeDate(resolved.timestamp)},
                        })},
    });
}

// The outer "day" names the kind of reminder, the inner one is the day of the month beside "year"
// and "month".
QByteArray toJson(const ThreadReminder& reminder) {
    if (const auto* day = std::get_if<ThreadReminder::Day>(&reminder.value)) {
        return json::writeObject({
            {"day"_L1, json::writeObject({
                           {"year"_L1, json::writeInteger(day->year)},
                           {"month"_L1, json::writeInteger(day->month)},
                           {"day"_L1, json::writeInteger(day->day)},
                       })},
        });
    }
    // The payload is a single date under the key "_0", which threadReminderFromJson looks up by
    // the same name.
    const auto& time = std::get<ThreadReminder::Time>(reminder.value);
    return json::writeObject({
        {"time"_L1, json::writeObject({{"_0"_L1, json::writeDate(time.date)}})},
    });
}

// Tags appear by id alone; their names are written by the overload for WorkTag. The three lists
// are written even when empty, because workThreadFromJson requires their keys.
QByteArray toJson(const WorkThread& thread) {
    const auto writeReminder = [](const ThreadReminder& reminder) { return toJson(reminder); };
    const auto writeEvent = [](const ThreadEvent& event) { return toJson(event); };
    return json::writeObject({
        {"id"_L1, json::writeUuid(thread.id)},
        {"title"_L1, json::writeString(thread.title)},
        {"reminder"_L1, thread.reminder.transform(writeReminder)},
        {"snoozedUntil"_L1, thread.snoozedUntil.transform(json::writeDate)},
        {"references"_L1, toJson(thread.references)},
        {"tagIDs"_L1, json::writeArrayOf(thread.tagIDs, json::writeUuid)},
        {"timeline"_L1, json::writeArrayOf(thread.timeline, writeEvent)},
    });
}

QByteArray toJson(const WorkTag& tag) {
    return json::writeObject({
        {"id"_L1, json::writeUuid(tag.id)},
        {"name"_L1, json::writeString(tag.name)},
    });
}

// Needs an id, a label and the date of adding; icon, target thread and notes may be absent.
JsonDecoded<ThreadReference> threadReferenceFromJson(const QJsonValue& value) {
    const JsonDecoded<QJsonObject> object = json::readObject(value);
    if (!object) {
        return std::unexpected(object.error());
    }
    json::ObjectReader reader(*object);
    const QUuid id = reader.required("id"_L1, json::readUuid);
    QString label = reader.required("label"_L1, json::readString);
    const std::optional<PlaceIcon> icon = reader.optional("icon"_L1, readIcon);
    const Date addedAt = reader.required("addedAt"_L1, json::readDate);
    const std::optional<QUuid> targetThreadID = reader.optional("targetThreadID"_L1, json::readUuid);
    std::optional<QString> notes = reader.optional("notes"_L1, json::readString);
    // No read above returns early, so stored is called before the outcome is known, even after a
    // field has failed. It must therefore cope with whatever the reader gives back in that case.
    return reader.result(
        ThreadReference::stored(id, std::move(label), std::move(notes), icon, targetThreadID, addedAt));
}

JsonDecoded<QList<ThreadReference>> threadReferencesFromJson(const QJsonValue& value) {
    return json::readArrayOf(value, threadReferenceFromJson);
}

JsonDecoded<ThreadEvent> threadEventFromJson(const QJsonValue& value) {
    // Only these two keys are accepted, so whatever is not "resolved" below is an update. A key
    // added here without a branch of its own would be read as an update.
    const JsonDecoded<json::Case> eventCase = json::readCase(value, {"update"_L1, "resolved"_L1});
    if (!eventCase) {
        return std::unexpected(eventCase.error());
    }
    json::ObjectReader reader(eventCase->payload);
    if (eventCase->key == "resolved"_L1) {
        ThreadEvent::Resolved resolved;
        resolved.id = reader.required("id"_L1, json::readUuid);
        resolved.timestamp = reader.required("timestamp"_L1, json::readDate);
        // The braces wrap the resolution in the event's variant, the form in which the update is
        // returned too.
        return reader.result(ThreadEvent{resolved});
    }
    ThreadEvent::Update update;
    update.id = reader.required("id"_L1, json::readUuid);
    update.timestamp = reader.required("timestamp"_L1, json::readDate);
    update.text = reader.required("text"_L1, json::readString);
    update.turn = reader.required("turn"_L1, readTurn);
    // Optional because an update may carry no Places; an absent key is not the same as an empty
    // list, which says that there were none before.
    update.previousPlaces = reader.optional("previousPlaces"_L1, threadReferencesFromJson);
    return reader.result(ThreadEvent{std::move(update)});
}

// Accepts one of the two kinds that toJson writes and reads the payload to match.
JsonDecoded<ThreadReminder> threadReminderFromJson(const QJsonValue& value) {
    const JsonDecoded<json::Case> reminderCase = json::readCase(value, {"day"_L1, "time"_L1});
    if (!reminderCase) {
        return std::unexpected(reminderCase.error());
    }
    json::ObjectReader reader(reminderCase->payload);
    if (reminderCase->key == "time"_L1) {
        // The date is read while the argument is being built, so the read has happened by the time
        // result is asked for the outcome.
        return reader.result(ThreadReminder::time(reader.required("_0"_L1, json::readDate)));
    }
    // The numbers are read as 64-bit integers and handed on as they are; no range is checked at
    // this point.
    const qint64 year = reader.required("year"_L1, json::readInteger);
    const qint64 month = reader.required("month"_L1, json::readInteger);
    const qint64 day = reader.required("day"_L1, json::readInteger);
    return reader.result(ThreadReminder::day(year, month, day));
}

// Only the reminder and the snooze may be absent. The lists are required, so a thread without
// Places or tags must say so with an empty array. An error inside a nested Place or event comes
// back through the reader of its list.
JsonDecoded<WorkThread> workThreadFromJson(const QJsonValue& value) {
    const JsonDecoded<QJsonObject> object = json::readObject(value);
    if (!object) {
        return std::unexpected(object.error());
    }
    json::ObjectReader reader(*object);
    WorkThread thread;
    thread.id = reader.required("id"_L1, json::readUuid);
    thread.title = reader.required("title"_L1, json::readString);
    thread.reminder = reader.optional("reminder"_L1, threadReminderFromJson);
    thread.snoozedUntil = reader.optional("snoozedUntil"_L1, json::readDate);
    thread.references = reader.required("references"_L1, threadReferencesFromJson);
    thread.tagIDs = reader.required("tagIDs"_L1, readUuids);
    thread.timeline = reader.required("timeline"_L1, readEvents);
    // Moved, so that the lists are not copied on the way out.
    return reader.result(std::move(thread));
}

// Both fields are required. The name is taken as it stands, without the normalisation that
// TagInput applies to typed names.
JsonDecoded<WorkTag> workTagFromJson(const QJsonValue& value) {
    const JsonDecoded<QJsonObject> object = json::readObject(value);
    if (!object) {
        return std::unexpected(object.error());
    }
    json::ObjectReader reader(*object);
    WorkTag tag;
    tag.id = reader.required("id"_L1, json::readUuid);
    tag.name = reader.required("name"_L1, json::readString);
    return reader.result(std::move(tag));
}

} // namespace vorla
