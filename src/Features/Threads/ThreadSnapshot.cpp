#include "Features/Threads/ThreadSnapshot.h"

#include "Features/Threads/TagInput.h"
#include "Features/Threads/ThreadRecords.h"
#include "Foundation/Sqlite/SqliteRecordStatements.h"
#include "Foundation/Unicode.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <span>
#include <sqlite3.h>
#include <vector>

namespace vorla {

namespace {

// The rows of a per-thread table that belong to one thread, in position order.
template <class Record>
std::expected<QList<Record>, SqliteError> selectOfThread(SqliteConnection& connection,
                                                         const QUuid& threadID) {
    static const std::string sql = Record::table().selectWhereSql("threadID", "position");
    auto statement = connection.statement(sql);
    if (!statement) {
        return std::unexpected(statement.error());
    }
    SqliteCodec<QUuid>::bind(**statement, 0, threadID);
    return readRecords<Record>(**statement);
}

template <class Record>
std::expected<QList<Record>, SqliteError> selectAllInOrder(SqliteConnection& connection) {
    static const std::string sql = Record::table().selectAllSql("position");
    return selectRecords<Record>(connection, sql);
}

// The rows of a per-thread table, grouped by the index of their thread in the snapshot and in position
// order within each group: group `index` is `records[starts[index], starts[index + 1])`.
template <class Record> struct RowsByThread {
    std::vector<Record> records;
    std::vector<qsizetype> starts;

    std::span<const Record> of(qsizetype threadIndex) const {
        const auto start = static_cast<std::size_t>(starts[static_cast<std::size_t>(threadIndex)]);
        const auto end = static_cast<std::size_t>(starts[static_cast<std::size_t>(threadIndex) + 1]);
        return std::span(records).subspan(start, end - start);
    }
};

// Positions count within one thread, so the rows are read as the table holds them, counted out into
// their threads' groups and each group's few rows put in position order afterwards: far cheaper than
// sorting the whole table, which for the events spills to a temporary file, or than a list per thread in a
// hash. Rows of a thread that `threadIndices` does not hold are left out.
template <class Record>
std::expected<RowsByThread<Record>, SqliteError>
selectAllByThread(SqliteConnection& connection, const QHash<QUuid, qsizetype>& threadIndices) {
    static const std::string sql = Record::table().selectAllSql();
    auto records = selectRecords<Record>(connection, sql);
    if (!records) {
        return std::unexpected(records.error());
    }
    std::vector<qsizetype> owners;
    owners.reserve(static_cast<std::size_t>(records->size()));
    RowsByThread<Record> rows;
    rows.starts.assign(static_cast<std::size_t>(threadIndices.size()) + 1, 0);
    for (const Record& record : *records) {
        const qsizetype owner = threadIndices.value(record.threadID, -1);
        owners.push_back(owner);
        if (owner >= 0) {
            ++rows.starts[static_cast<std::size_t>(owner) + 1];
        }
    }
    std::partial_sum(rows.starts.begin(), rows.starts.end(), rows.starts.begin());
    std::vector<qsizetype> next(rows.starts.begin(), rows.starts.end() - 1);
    rows.records.resize(static_cast<std::size_t>(rows.starts.back()));
    for (std::size_t index = 0; index < owners.size(); ++index) {
        if (const qsizetype owner = owners[index]; owner >= 0) {
            rows.records[static_cast<std::size_t>(next[static_cast<std::size_t>(owner)]++)] =
                std::move((*records)[qsizetype(index)]);
        }
    }
    // A thread's positions are unique, so an unstable sort gives the one order.
    for (std::size_t group = 0; group + 1 < rows.starts.size(); ++group) {
        std::ranges::sort(rows.records.begin() + rows.starts[group],
                          rows.records.begin() + rows.starts[group + 1], {}, &Record::position);
    }
    return rows;
}

// A thread from its row and the rows of its Places, tags and events, each in position order.
std::expected<WorkThread, SqliteError> assembled(const ThreadRecord& record,
                                                 std::span<const PlaceRecord> places,
                                                 std::span<const ThreadTagRecord> links,
                                                 std::span<const EventRecord> events) {
    WorkThread thread;
    thread.id = record.id;
    thread.title = record.title;
    thread.reminder = record.reminder();
    if (record.snoozedUntil) {
        thread.snoozedUntil = Date(*record.snoozedUntil);
    }
    thread.references.reserve(qsizetype(places.size()));
    for (const PlaceRecord& place : places) {
        thread.references.append(place.place());
    }
    thread.tagIDs.reserve(qsizetype(links.size()));
    for (const ThreadTagRecord& link : links) {
        thread.tagIDs.append(link.tagID);
    }
    thread.timeline.reserve(qsizetype(events.size()));
    for (const EventRecord& eventRecord : events) {
        auto event = eventRecord.event();
        if (!event) {
            return std::unexpected(event.error());
        }
        thread.timeline.append(std::move(*event));
    }
    return thread;
}

std::expected<QList<WorkTag>, SqliteError> fetchTags(SqliteConnection& connection) {
    auto records = selectAllInOrder<TagRecord>(connection);
    if (!records) {
        return std::unexpected(records.error());
    }
    QList<WorkTag> tags;
    tags.reserve(records->size());
    for (const TagRecord& record : *records) {
        tags.append(WorkTag{record.id, record.name});
    }
    return tags;
}

// Each statement kind of the saver, its SQL built once from the record's table description.
template <class Record>
std::expected<void, SqliteError> upsert(SqliteConnection& connection, const Record& record) {
    static const std::string sql = Record::table().upsertSql();
    return runWithRecord(connection, sql, record);
}

template <class Record>
std::expected<void, SqliteError> insert(SqliteConnection& connection, const Record& record) {
    static const std::string sql = Record::table().insertSql();
    return runWithRecord(connection, sql, record);
}

template <class Record>
std::expected<void, SqliteError> deleteByID(SqliteConnection& connection, const QUuid& id) {
    static const std::string sql = Record::table().deleteByPrimaryKeySql();
    return runWithValue(connection, sql, id);
}

template <class Record>
std::expected<void, SqliteError> deleteByThread(SqliteConnection& connection, const QUuid& threadID) {
    static const std::string sql = Record::table().deleteWhereSql("threadID");
    return runWithValue(connection, sql, threadID);
}

// A thread copied from another, and not changed since, still shares every list and text with it: then
// the two are equal without looking at their contents. This keeps a save of one change from comparing
// every unchanged thread in full.
bool sharesEverything(const WorkThread& first, const WorkThread& second) {
    return first.id == second.id && first.title.isSharedWith(second.title) &&
           first.reminder == second.reminder && first.snoozedUntil == second.snoozedUntil &&
           first.references.isSharedWith(second.references) && first.tagIDs.isSharedWith(second.tagIDs) &&
           first.timeline.isSharedWith(second.timeline);
}

bool equal(const WorkThread& first, const WorkThread& second) {
    return sharesEverything(first, second) || first == second;
}

// The items of `older` whose ids `newer` does not hold. `keptEveryIndex` says that every item of
// `older` has its id at the same index in `newer`, which settles the common case without a set of ids.
template <class List, class Item = typename List::value_type>
QList<const Item*> vanished(const List& older, const List& newer, bool keptEveryIndex) {
    if (keptEveryIndex) {
        return {};
    }
    QSet<QUuid> kept;
    kept.reserve(newer.size());
    for (const Item& item : newer) {
        kept.insert(item.id);
    }
    QList<const Item*> gone;
    for (const Item& item : older) {
        if (!kept.contains(item.id)) {
            gone.append(&item);
        }
    }
    return gone;
}

template <class Item> bool keepsEveryIndex(const QList<Item>& older, const QList<Item>& newer) {
    if (older.size() > newer.size()) {
        return false;
    }
    for (qsizetype index = 0; index < older.size(); ++index) {
        if (older[index].id != newer[index].id) {
            return false;
        }
    }
    return true;
}

std::expected<void, SqliteError> saveTimeline(SqliteConnection& connection, const WorkThread& thread,
                                              const WorkThread* previous) {
    const QList<ThreadEvent>& timeline = thread.timeline;
    const QList<ThreadEvent> none;
    const QList<ThreadEvent>& stored = previous != nullptr ? previous->timeline : none;
    // Stored events mostly keep their places, with new ones after them: those are matched by index. Ids are
    // unique within a timeline, so an event past the first one out of place can only have been stored
    // past it too.
    qsizetype kept = 0;
    while (kept < stored.size() && kept < timeline.size() && stored[kept].id() == timeline[kept].id()) {
        ++kept;
    }
    QHash<QUuid, const ThreadEvent*> movedEvents;
    if (kept < stored.size()) {
        QSet<QUuid> current;
        for (qsizetype index = kept; index < timeline.size(); ++index) {
            current.insert(timeline[index].id());
        }
        for (qsizetype index = kept; index < stored.size(); ++index) {
            const ThreadEvent& event = stored[index];
            movedEvents.insert(event.id(), &event);
            if (!current.contains(event.id())) {
                if (auto deleted = deleteByID<EventRecord>(connection, event.id()); !deleted) {
                    return deleted;
                }
            }
        }
    }
    for (qsizetype index = 0; index < timeline.size(); ++index) {
        const ThreadEvent& event = timeline[index];
        const ThreadEvent* before = index < kept ? &stored[index] : movedEvents.value(event.id());
        if (before != nullptr && *before == event) {
            continue;
        }
        if (auto written = upsert(connection, EventRecord::make(event, thread.id, index)); !written) {
            return written;
        }
    }
    return {};
}

std::expected<void, SqliteError> saveThread(SqliteConnection& connection, const WorkThread& thread,
                                            qsizetype index, const WorkThread* previous,
                                            qsizetype previousIndex) {
    const bool sameRow = previous != nullptr && previousIndex == index &&
                         unicode::canonicallyEqual(previous->title, thread.title) &&
                         previous->reminder == thread.reminder &&
                         previous->snoozedUntil == thread.snoozedUntil;
    if (!sameRow) {
        if (auto written = upsert(connection, ThreadRecord::make(thread, index)); !written) {
            return written;
        }
    }
    if (previous == nullptr || previous->tagIDs != thread.tagIDs) {
        if (auto deleted = deleteByThread<ThreadTagRecord>(connection, thread.id); !deleted) {
            return deleted;
        }
        for (qsizetype position = 0; position < thread.tagIDs.size(); ++position) {
            if (auto written =
                    insert(connection, ThreadTagRecord{thread.id, thread.tagIDs[position], position});
                !written) {
                return written;
            }
        }
    }
    if (previous == nullptr || previous->references != thread.references) {
        if (auto deleted = deleteByThread<PlaceRecord>(connection, thread.id); !deleted) {
            return deleted;
        }
        for (qsizetype position = 0; position < thread.references.size(); ++position) {
            if (auto written =
                    insert(connection, PlaceRecord::make(thread.references[position], thread.id, position));
                !written) {
                return written;
            }
        }
    }
    if (previous == nullptr || previous->timeline != thread.timeline) {
        return saveTimeline(connection, thread, previous);
    }
    return {};
}

template <class Item> bool insertNew(QSet<Item>& seen, const Item& item) {
    const qsizetype before = seen.size();
    seen.insert(item);
    return seen.size() != before;
}

bool isWhiteSpaceNormalised(const QString& text) {
    return unicode::isWhiteSpaceCollapsed(text);
}

QSet<QUuid> idsOf(const QList<WorkTag>& tags) {
    QSet<QUuid> ids;
    ids.reserve(tags.size());
    for (const WorkTag& tag : tags) {
        ids.insert(tag.id);
    }
    return ids;
}

// How a broken rule names the thread it found it in: by its title, else by its id.
QString threadName(const WorkThread& thread) {
    constexpr qsizetype longest = 60;
    if (thread.title.isEmpty()) {
        return QStringLiteral("The thread ") + thread.id.toString(QUuid::WithoutBraces);
    }
    const QString title =
        thread.title.size() > longest ? thread.title.left(longest) + QChar(0x2026) : thread.title;
    return QStringLiteral("The thread “") + title + QStringLiteral("”");
}

QString idText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

// The ids of the tags, or the rule a tag breaks.
std::expected<QSet<QUuid>, QString> validTagIDs(const QList<WorkTag>& tags) {
    QSet<QUuid> tagIDs;
    QSet<QString> tagNames;
    for (const WorkTag& tag : tags) {
        if (!insertNew(tagIDs, tag.id)) {
            return std::unexpected(QStringLiteral("Two tags have the id %1.").arg(idText(tag.id)));
        }
        if (!insertNew(tagNames, tag.name)) {
            return std::unexpected(QStringLiteral("Two tags are named “%1”.").arg(tag.name));
        }
        if (TagInput::normalizedName(tag.name) != tag.name) {
            return std::unexpected(
                QStringLiteral("The tag name “%1” is not in its normal form.").arg(tag.name));
        }
    }
    return tagIDs;
}

std::optional<QString> tagLinkProblem(const WorkThread& thread, const QSet<QUuid>& tagIDs) {
    QSet<QUuid> threadTagIDs;
    for (const QUuid& tagID : thread.tagIDs) {
        if (!insertNew(threadTagIDs, tagID)) {
            return threadName(thread) + QStringLiteral(" has the tag %1 twice.").arg(idText(tagID));
        }
        if (!tagIDs.contains(tagID)) {
            return threadName(thread) +
                   QStringLiteral(" has the tag %1, which does not exist.").arg(idText(tagID));
        }
    }
    return std::nullopt;
}

std::optional<QString> timelineProblem(const WorkThread& thread, QSet<QUuid>& eventIDs) {
    if (thread.timeline.isEmpty()) {
        return threadName(thread) + QStringLiteral(" has no status.");
    }
    if (thread.timeline.first().isResolution()) {
        return threadName(thread) + QStringLiteral(" starts with a resolution.");
    }
    bool afterResolution = false;
    for (const ThreadEvent& event : thread.timeline) {
        if (!insertNew(eventIDs, event.id())) {
            return QStringLiteral("Two statuses have the id %1.").arg(idText(event.id()));
        }
        if (const ThreadEvent::Update* update = event.update();
            update != nullptr && unicode::isBlank(update->text)) {
            return threadName(thread) + QStringLiteral(" has a blank status.");
        }
        if (event.isResolution() && afterResolution) {
            return threadName(thread) + QStringLiteral(" is resolved twice in a row.");
        }
        afterResolution = event.isResolution();
    }
    return std::nullopt;
}

// The rule one thread breaks, if any. Place and event ids are collected in the given sets, which a whole
// snapshot shares across its threads. A title and Places equal to those of `previous`, a version of the
// thread that kept the rules when it was written, are not checked again: most saves change neither.
std::optional<QString> threadProblem(const WorkThread& thread, const WorkThread* previous,
                                     const QSet<QUuid>& tagIDs, QSet<QUuid>& placeIDs,
                                     QSet<QUuid>& eventIDs) {
    if (std::optional<QString> problem = tagLinkProblem(thread, tagIDs)) {
        return problem;
    }
    if ((previous == nullptr || previous->title != thread.title) && !isWhiteSpaceNormalised(thread.title)) {
        return threadName(thread) + QStringLiteral(" has a title with loose white space.");
    }
    if (previous == nullptr || previous->references != thread.references) {
        for (const ThreadReference& place : thread.references) {
            if (!insertNew(placeIDs, place.id)) {
                return QStringLiteral("Two Places have the id %1.").arg(idText(place.id));
            }
            if (!isWhiteSpaceNormalised(place.label)) {
                return threadName(thread) + QStringLiteral(" has a Place whose label has loose white space.");
            }
            if (place.label.isEmpty() && unicode::isBlank(place.value.value_or(QString()))) {
                return threadName(thread) + QStringLiteral(" has a Place with neither a label nor a value.");
            }
        }
    }
    return timelineProblem(thread, eventIDs);
}

// A thread of the newer snapshot at its index there that is not the very one the older snapshot holds at
// that index, with its older version, if any, and that version's index.
struct ChangedThread {
    qsizetype index = 0;
    const WorkThread* thread = nullptr;
    const WorkThread* previous = nullptr;
    qsizetype previousIndex = -1;
};

struct ThreadChanges {
    QList<ChangedThread> threads;
    // Whether every thread of the older list still has its id at its index, so that none vanished.
    bool keptEveryIndex = true;
};

// The threads of `newer` that differ from those of `older`, looked for only at `onlyCandidate` when given.
ThreadChanges changesBetween(const ThreadList& newer, const ThreadList& older,
                             std::optional<qsizetype> onlyCandidate) {
    ThreadChanges changes;
    changes.keptEveryIndex = older.size() <= newer.size();
    // Built only when a changed thread is not at its old index.
    std::optional<QHash<QUuid, qsizetype>> olderIndices;
    const auto consider = [&](qsizetype index) {
        const WorkThread& thread = newer[index];
        const bool atSameIndex = index < older.size() && older[index].id == thread.id;
        if (atSameIndex && equal(older[index], thread)) {
            return;
        }
        changes.keptEveryIndex = changes.keptEveryIndex && (atSameIndex || index >= older.size());
        qsizetype previousIndex = atSameIndex ? index : -1;
        if (!atSameIndex) {
            if (!olderIndices) {
                olderIndices.emplace();
                olderIndices->reserve(older.size());
                for (qsizetype olderIndex = older.size() - 1; olderIndex >= 0; --olderIndex) {
                    olderIndices->insert(older[olderIndex].id, olderIndex);
                }
            }
            previousIndex = olderIndices->value(thread.id, -1);
        }
        changes.threads.append(
            {index, &thread, previousIndex >= 0 ? &older[previousIndex] : nullptr, previousIndex});
    };
    if (onlyCandidate) {
        consider(*onlyCandidate);
        return changes;
    }
    // Chunks the two lists share hold the very same threads at the same indices: the walk passes over
    // them whole, so a one-thread change costs its own chunk and a short walk over chunk pointers.
    for (qsizetype index = newer.nextUnshared(0, older); index < newer.size();
         index = newer.nextUnshared(index + 1, older)) {
        consider(index);
    }
    return changes;
}

// Whether the threads at every index but `index` are equal in both lists, which have the same length.
[[maybe_unused]] bool differOnlyAt(const ThreadList& newer, const ThreadList& older, qsizetype index) {
    if (newer.size() != older.size() || index < 0 || index >= newer.size()) {
        return false;
    }
    const ThreadChanges changes = changesBetween(newer, older, std::nullopt);
    return std::ranges::all_of(changes.threads,
                               [&](const ChangedThread& change) { return change.index == index; });
}

bool threadsKeepTheRules(const QList<ChangedThread>& changed, const QSet<QUuid>& tagIDs) {
    return std::ranges::all_of(changed, [&](const ChangedThread& change) {
        QSet<QUuid> placeIDs;
        QSet<QUuid> eventIDs;
        return !threadProblem(*change.thread, change.previous, tagIDs, placeIDs, eventIDs);
    });
}

// The rules for what a save changes: the changed threads in full and, when the tags changed, every
// thread's links to them. Ids across threads are kept unique by the tables' primary keys. What equals the
// older snapshot, which the database holds, kept the rules when it was written.
bool changesKeepTheRules(const ThreadSnapshot& newer, const ThreadSnapshot& older,
                         const QList<ChangedThread>& changed) {
    const bool tagsKept = newer.tags == older.tags;
    const std::expected<QSet<QUuid>, QString> tagIDs = tagsKept ? idsOf(newer.tags) : validTagIDs(newer.tags);
    if (!tagIDs) {
        return false;
    }
    if (!threadsKeepTheRules(changed, *tagIDs)) {
        return false;
    }
    if (tagsKept) {
        return true;
    }
    for (qsizetype index = 0; index < newer.threads.size(); ++index) {
        if (tagLinkProblem(newer.threads[index], *tagIDs)) {
            return false;
        }
    }
    return true;
}

SqliteError brokenRules() {
    return SqliteError{SQLITE_CONSTRAINT, QStringLiteral("The changed threads would not load again.")};
}

std::expected<void, SqliteError> saveThreads(SqliteConnection& connection,
                                             const QList<ChangedThread>& changed) {
    for (const ChangedThread& change : changed) {
        if (auto saved =
                saveThread(connection, *change.thread, change.index, change.previous, change.previousIndex);
            !saved) {
            return saved;
        }
    }
    return {};
}

} // namespace

std::optional<QString> ThreadSnapshot::brokenRule() const {
    const std::expected<QSet<QUuid>, QString> tagIDs = validTagIDs(tags);
    if (!tagIDs) {
        return tagIDs.error();
    }
    QSet<QUuid> threadIDs;
    QSet<QUuid> placeIDs;
    QSet<QUuid> eventIDs;
    qsizetype placeCount = 0;
    qsizetype eventCount = 0;
    for (const WorkThread& thread : threads) {
        placeCount += thread.references.size();
        eventCount += thread.timeline.size();
    }
    threadIDs.reserve(threads.size());
    placeIDs.reserve(placeCount);
    eventIDs.reserve(eventCount);
    for (qsizetype index = 0; index < threads.size(); ++index) {
        const WorkThread& thread = threads[index];
        if (!insertNew(threadIDs, thread.id)) {
            return QStringLiteral("Two threads have the id %1.").arg(idText(thread.id));
        }
        if (std::optional<QString> problem = threadProblem(thread, nullptr, *tagIDs, placeIDs, eventIDs)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::expected<ThreadSnapshot, SqliteError> ThreadSnapshot::fetch(SqliteConnection& connection) {
    auto threadRecords = selectAllInOrder<ThreadRecord>(connection);
    if (!threadRecords) {
        return std::unexpected(threadRecords.error());
    }
    QHash<QUuid, qsizetype> threadIndices;
    threadIndices.reserve(threadRecords->size());
    for (qsizetype index = 0; index < threadRecords->size(); ++index) {
        threadIndices.insert(threadRecords->at(index).id, index);
    }
    auto tags = fetchTags(connection);
    if (!tags) {
        return std::unexpected(tags.error());
    }
    auto links = selectAllByThread<ThreadTagRecord>(connection, threadIndices);
    if (!links) {
        return std::unexpected(links.error());
    }
    auto places = selectAllByThread<PlaceRecord>(connection, threadIndices);
    if (!places) {
        return std::unexpected(places.error());
    }
    auto events = selectAllByThread<EventRecord>(connection, threadIndices);
    if (!events) {
        return std::unexpected(events.error());
    }

    ThreadSnapshot snapshot;
    snapshot.tags = std::move(*tags);
    for (qsizetype index = 0; index < threadRecords->size(); ++index) {
        auto thread =
            assembled(threadRecords->at(index), places->of(index), links->of(index), events->of(index));
        if (!thread) {
            return std::unexpected(thread.error());
        }
        snapshot.threads.append(std::move(*thread));
    }
    return snapshot;
}

std::expected<ThreadSnapshot, SqliteError>
ThreadSnapshot::fetchThreads(SqliteConnection& connection, std::span<const ThreadRecord> threadRows) {
    auto tags = fetchTags(connection);
    if (!tags) {
        return std::unexpected(tags.error());
    }
    ThreadSnapshot snapshot;
    snapshot.tags = std::move(*tags);
    for (const ThreadRecord& row : threadRows) {
        auto links = selectOfThread<ThreadTagRecord>(connection, row.id);
        if (!links) {
            return std::unexpected(links.error());
        }
        auto places = selectOfThread<PlaceRecord>(connection, row.id);
        if (!places) {
            return std::unexpected(places.error());
        }
        auto events = selectOfThread<EventRecord>(connection, row.id);
        if (!events) {
            return std::unexpected(events.error());
        }
        auto thread = assembled(row, *places, *links, *events);
        if (!thread) {
            return std::unexpected(thread.error());
        }
        snapshot.threads.append(std::move(*thread));
    }
    return snapshot;
}

std::expected<void, SqliteError> ThreadSnapshot::save(const ThreadSnapshot& older,
                                                      SqliteConnection& connection,
                                                      std::optional<qsizetype> onlyChangedThread) const {
    Q_ASSERT(!onlyChangedThread || differOnlyAt(threads, older.threads, *onlyChangedThread));
    // The changed threads are found before any statement runs, since the deletes of vanished threads must
    // come first and the lists are the largest thing a save touches.
    const ThreadChanges changes = changesBetween(threads, older.threads, onlyChangedThread);
    if (!changesKeepTheRules(*this, older, changes.threads)) {
        return std::unexpected(brokenRules());
    }

    for (const WorkThread* thread : vanished(older.threads, threads, changes.keptEveryIndex)) {
        if (auto deleted = deleteByID<ThreadRecord>(connection, thread->id); !deleted) {
            return deleted;
        }
    }

    for (qsizetype index = 0; index < tags.size(); ++index) {
        const WorkTag& tag = tags[index];
        if (index < older.tags.size() && older.tags[index] == tag) {
            continue;
        }
        if (auto written = upsert(connection, TagRecord{tag.id, tag.name, index}); !written) {
            return written;
        }
    }

    if (auto saved = saveThreads(connection, changes.threads); !saved) {
        return saved;
    }

    for (const WorkTag* tag : vanished(older.tags, tags, keepsEveryIndex(older.tags, tags))) {
        if (auto deleted = deleteByID<TagRecord>(connection, tag->id); !deleted) {
            return deleted;
        }
    }
    return {};
}

std::expected<void, SqliteError> ThreadSnapshot::saveThreadChange(qsizetype index, const WorkThread& thread,
                                                                  const QList<WorkTag>& changedTags,
                                                                  SqliteConnection& connection) const {
    if (changedTags != tags) {
        // Made or renamed tags bring every thread's links under the rules, which takes the whole list.
        ThreadSnapshot newer{threads, changedTags};
        newer.threads.replace(index, thread);
        return newer.save(*this, connection, index);
    }
    const WorkThread& previous = threads[index];
    Q_ASSERT(previous.id == thread.id);
    if (equal(previous, thread)) {
        return {};
    }
    const QList<ChangedThread> changed{{index, &thread, &previous, index}};
    if (!threadsKeepTheRules(changed, idsOf(tags))) {
        return std::unexpected(brokenRules());
    }
    return saveThreads(connection, changed);
}

std::expected<void, SqliteError> ThreadSnapshot::saveThreadRows(std::span<const qsizetype> indices,
                                                                SqliteConnection& connection) const {
    for (const qsizetype index : indices) {
        if (auto written = upsert(connection, ThreadRecord::make(threads[index], index)); !written) {
            return written;
        }
    }
    return {};
}

} // namespace vorla
