#pragma once

#include "Features/Threads/ThreadModels.h"
#include "Foundation/Json.h"

#include <QByteArray>

namespace vorla {

// The JSON forms of the thread values. Writers keep each form's key order and leave out absent
// optionals; readers take keys in any order and decode a whole value or report why not.
// Bytes are read with json::decode, for example json::decode(column, threadReferencesFromJson).

QByteArray toJson(const ThreadReference& reference);
// A list of Places, as an update event remembers the Places it replaced.
QByteArray toJson(const QList<ThreadReference>& references);
QByteArray toJson(const ThreadEvent& event);
QByteArray toJson(const ThreadReminder& reminder);
QByteArray toJson(const WorkThread& thread);
QByteArray toJson(const WorkTag& tag);

// Places are taken exactly as stored, without the normalising of new input.
JsonDecoded<ThreadReference> threadReferenceFromJson(const QJsonValue& value);
JsonDecoded<QList<ThreadReference>> threadReferencesFromJson(const QJsonValue& value);
JsonDecoded<ThreadEvent> threadEventFromJson(const QJsonValue& value);
JsonDecoded<ThreadReminder> threadReminderFromJson(const QJsonValue& value);
JsonDecoded<WorkThread> workThreadFromJson(const QJsonValue& value);
JsonDecoded<WorkTag> workTagFromJson(const QJsonValue& value);

} // namespace vorla
