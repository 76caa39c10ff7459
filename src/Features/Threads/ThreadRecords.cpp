/*
 * Converts threads, Places and events to flat database rows and back. The make() functions split a
 * value into column types, and reminder(), place() and event() rebuild it; a thread's Places and
 * events have rows of their own, tied to it by thread id and position. Bad data is treated in two
 * ways: an unknown turn or icon name or undecodable previous Places give an error, while an
 * unreadable reminder day only means no reminder.
 */
#include "Features/Threads/ThreadRecords.h"

#include "Features/Threads/ThreadJson.h"

#include <QStringTokenizer>
#include <cstdio>

namespace vorla {

namespace {

SqliteError corruptedData(const SqliteStatement& statement, int column) {
    // Both values go into one arg() call, so a "%2" inside the stored text is not taken for the
    // second placeholder.
    return {0, QStringLiteral("Corrupted data: \"%1\" in column %2 names no known value")
                   .arg(statement.text(column), statement.columnName(column))};
}

// A piece of a day text: an optional sign, then ASCII digits only, within 64 bits.
std::optional<qint64> dayComponent(QStringView piece) {
    // The digits are checked by hand because toLongLong() alone would also accept white space
    // around the number. A lone sign leaves no digits and is refused.
    const QStringView digits = piece.startsWith(u'+') || piece.startsWith(u'-') ? piece.sliced(1) : piece;
    if (digits.isEmpty() || !std::ranges::all_of(digits, [](QChar character) {
            return character >= u'0' && character <= u'9';
        })) {
        return std::nullopt;
    }
    bool converted = false;
    const qint64 number =
        piece.startsWith(u'+') ? digits.toLongLong(&converted) : piece.toLongLong(&converted);
    // A number beyond 64 bits passes the digit check but fails the conversion, and so gives none.
    return converted ? std::optional(number) : std::nullopt;
}

// Turns and icons are read from the column's bytes: a load reads one per event, and the names are ASCII.
template <class Enum, std::size_t count>
std::optional<Enum> caseNamed(const SqliteStatement& statement, int column,
                              const std::array<Enum, count>& cases) {
    const QLatin1StringView name(statement.utf8(column));
    const auto found = std::ranges::find_if(cases, [name](Enum value) { return toText(value) == name; });
    return found == cases.end() ? std::nullopt : std::optional<Enum>(*found);
}

} // namespace

std::expected<ThreadTurn, SqliteError> SqliteCodec<ThreadTurn>::read(const SqliteStatement& statement,
                                                                     int column) {
    if (auto turn = caseNamed(statement, column, allThreadTurns)) {
        return *turn;
    }
    return std::unexpected(corruptedData(statement, column));
}

std::expected<PlaceIcon, SqliteError> SqliteCodec<PlaceIcon>::read(const SqliteStatement& statement,
                                                                   int column) {
    if (auto icon = caseNamed(statement, column, allPlaceIcons)) {
        return *icon;
    }
    return std::unexpected(corruptedData(statement, column));
}

// At most one of the two reminder columns is filled: databaseDay() gives none for a moment, and
// only a moment sets the time. Tags, Places and timeline are not part of this row.
ThreadRecord ThreadRecord::make(const WorkThread& thread, qint64 position) {
    ThreadRecord record{thread.id, thread.title, std::nullopt, std::nullopt, std::nullopt, position};
    if (thread.reminder) {
        record.reminderDate = databaseDay(*thread.reminder);
        if (const auto* time = std::get_if<ThreadReminder::Time>(&thread.reminder->value)) {
            record.reminderTime = time->date.secondsSinceReferenceDate();
        }
    }
    if (thread.snoozedUntil) {
        record.snoozedUntil = thread.snoozedUntil->secondsSinceReferenceDate();
    }
    return record;
}

std::optional<ThreadReminder> ThreadRecord::reminder() const {
    if (reminderTime) {
        return ThreadReminder::time(Date(*reminderTime));
    }
    if (!reminderDate) {
        return std::nullopt;
    }
    QList<qint64> numbers;
    // Empty pieces and pieces that are no integer are dropped rather than refused, and only the
    // count decides at the end: "2024-03-09" gives 2024, 3 and 9, "2024--03-09" gives the same,
    // and "2024-03-x" leaves two numbers and so no reminder.
    for (const QStringView piece : QStringTokenizer(*reminderDate, u'-', Qt::SkipEmptyParts)) {
        if (auto number = dayComponent(piece)) {
            numbers.append(*number);
        }
    }
    if (numbers.size() != 3) {
        return std::nullopt;
    }
    return ThreadReminder::day(numbers[0], numbers[1], numbers[2]);
}

std::optional<QString> databaseDay(const ThreadReminder& reminder) {
    const auto* day = std::get_if<ThreadReminder::Day>(&reminder.value);
    if (day == nullptr) {
        return std::nullopt;
    }
    // Pads with zeros, so 2024, 3 and 9 become "2024-03-09"; a longer year is written in full. The
    // casts make the arguments fit %lld whatever type qint64 stands for.
    return QString::asprintf("%04lld-%02lld-%02lld", static_cast<long long>(day->year),
                             static_cast<long long>(day->month), static_cast<long long>(day->day));
}

// Label and value are written as they stand; place() normalises them when the row is read.
PlaceRecord PlaceRecord::make(const ThreadReference& place, const QUuid& threadID, qint64 position) {
    return {place.id,
            threadID,
            place.label,
            place.value,
            place.icon,
            place.targetThreadID,
            place.addedAt.secondsSinceReferenceDate(),
            position};
}

ThreadReference PlaceRecord::place() const {
    return ThreadReference(id, label, value, icon, targetThreadID, Date(addedAt));
}

// A resolution leaves text, turn and previous Places empty, and event() recognises it by that.
EventRecord EventRecord::make(const ThreadEvent& event, const QUuid& threadID, qint64 position) {
    EventRecord record{event.id(),   threadID,     event.timestamp().secondsSinceReferenceDate(),
                       std::nullopt, std::nullopt, position,
                       std::nullopt};
    if (const ThreadEvent::Update* update = event.update()) {
        record.text = update->text;
        record.turn = update->turn;
        // An empty list is still written as JSON, which keeps "there were no Places before" apart
        // from "the Places did not change".
        if (update->previousPlaces) {
            record.previousPlaces = toJson(*update->previousPlaces);
        }
    }
    return record;
}

std::expected<ThreadEvent, SqliteError> EventRecord::event() const {
    if (!text || !turn) {
        return ThreadEvent{ThreadEvent::Resolved{id, Date(timestamp)}};
    }
    ThreadEvent::Update update{id, Date(timestamp), *text, *turn, std::nullopt};
    if (previousPlaces) {
        auto places = json::decode(*previousPlaces, threadReferencesFromJson);
        // One undecodable list fails the whole event, rather than returning an update that seems
        // to have left the Places unchanged.
        if (!places) {
            return std::unexpected(SqliteError{0, places.error().description});
        }
        update.previousPlaces = std::move(*places);
    }
    return ThreadEvent{std::move(update)};
}

} // namespace vorla
