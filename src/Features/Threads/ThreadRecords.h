#pragma once

#include "Features/Threads/ThreadModels.h"
#include "Features/Threads/ThreadReminder.h"
#include "Foundation/Sqlite/SqliteTable.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>

namespace vorla {

// Turns and icons are stored by their case names.
template <> struct SqliteCodec<ThreadTurn> {
    static void bind(SqliteStatement& statement, int index, ThreadTurn turn) {
        statement.bindText(index, toText(turn));
    }
    static std::expected<ThreadTurn, SqliteError> read(const SqliteStatement& statement, int column);
};

template <> struct SqliteCodec<PlaceIcon> {
    static void bind(SqliteStatement& statement, int index, PlaceIcon icon) {
        statement.bindText(index, toText(icon));
    }
    static std::expected<PlaceIcon, SqliteError> read(const SqliteStatement& statement, int column);
};

// The rows of the five tables. Moments are seconds since 2001-01-01 00:00:00 UTC and positions are
// 0-based indices in the list the row belongs to.

struct ThreadRecord {
    QUuid id;
    QString title;
    std::optional<QString> reminderDate;
    std::optional<double> reminderTime;
    std::optional<double> snoozedUntil;
    qint64 position = 0;

    static constexpr auto table();

    static ThreadRecord make(const WorkThread& thread, qint64 position);
    // A moment wins over a day; a day text that does not give exactly three integers is no reminder.
    std::optional<ThreadReminder> reminder() const;

    friend bool operator==(const ThreadRecord&, const ThreadRecord&) = default;
};

constexpr auto ThreadRecord::table() {
    return SqliteTable("threads", "id", sqliteColumn("id", &ThreadRecord::id),
                       sqliteColumn("title", &ThreadRecord::title),
                       sqliteColumn("deadlineDate", &ThreadRecord::reminderDate),
                       sqliteColumn("deadlineTime", &ThreadRecord::reminderTime),
                       sqliteColumn("snoozedUntil", &ThreadRecord::snoozedUntil),
                       sqliteColumn("position", &ThreadRecord::position));
}

// The text of a day reminder's `deadlineDate` column ("%04d-%02d-%02d"); none for a moment.
std::optional<QString> databaseDay(const ThreadReminder& reminder);

struct TagRecord {
    QUuid id;
    QString name;
    qint64 position = 0;

    static constexpr auto table();

    friend bool operator==(const TagRecord&, const TagRecord&) = default;
};

constexpr auto TagRecord::table() {
    return SqliteTable("tags", "id", sqliteColumn("id", &TagRecord::id),
                       sqliteColumn("name", &TagRecord::name),
                       sqliteColumn("position", &TagRecord::position));
}

struct ThreadTagRecord {
    QUuid threadID;
    QUuid tagID;
    qint64 position = 0;

    static constexpr auto table();
};

constexpr auto ThreadTagRecord::table() {
    return SqliteTable("threadTags", std::nullopt, sqliteColumn("threadID", &ThreadTagRecord::threadID),
                       sqliteColumn("tagID", &ThreadTagRecord::tagID),
                       sqliteColumn("position", &ThreadTagRecord::position));
}

struct PlaceRecord {
    QUuid id;
    QUuid threadID;
    QString label;
    std::optional<QString> value;
    std::optional<PlaceIcon> icon;
    std::optional<QUuid> targetThreadID;
    double addedAt = 0;
    qint64 position = 0;

    static constexpr auto table();

    static PlaceRecord make(const ThreadReference& place, const QUuid& threadID, qint64 position);
    // The Place as the application shows it: label and value are normalised on the way in.
    ThreadReference place() const;
};

constexpr auto PlaceRecord::table() {
    return SqliteTable(
        "places", "id", sqliteColumn("id", &PlaceRecord::id),
        sqliteColumn("threadID", &PlaceRecord::threadID), sqliteColumn("label", &PlaceRecord::label),
        sqliteColumn("notes", &PlaceRecord::value), sqliteColumn("icon", &PlaceRecord::icon),
        sqliteColumn("targetThreadID", &PlaceRecord::targetThreadID),
        sqliteColumn("addedAt", &PlaceRecord::addedAt), sqliteColumn("position", &PlaceRecord::position));
}

struct EventRecord {
    QUuid id;
    QUuid threadID;
    double timestamp = 0;
    std::optional<QString> text;
    std::optional<ThreadTurn> turn;
    qint64 position = 0;
    // The JSON array of the Places before an update, when the update recorded them.
    std::optional<QByteArray> previousPlaces;

    static constexpr auto table();

    static EventRecord make(const ThreadEvent& event, const QUuid& threadID, qint64 position);
    // An update when both text and turn are present, a resolution otherwise. Fails when the stored
    // previous Places cannot be decoded.
    std::expected<ThreadEvent, SqliteError> event() const;
};

constexpr auto EventRecord::table() {
    return SqliteTable("events", "id", sqliteColumn("id", &EventRecord::id),
                       sqliteColumn("threadID", &EventRecord::threadID),
                       sqliteColumn("timestamp", &EventRecord::timestamp),
                       sqliteColumn("text", &EventRecord::text), sqliteColumn("turn", &EventRecord::turn),
                       sqliteColumn("position", &EventRecord::position),
                       sqliteColumn("previousPlaces", &EventRecord::previousPlaces));
}

} // namespace vorla
