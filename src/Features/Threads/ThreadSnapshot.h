#pragma once

#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadModels.h"
#include "Foundation/Sqlite/SqliteConnection.h"

#include <QList>
#include <QString>
#include <expected>
#include <optional>
#include <span>

namespace vorla {

struct ThreadRecord;

// Every thread and every tag, each list in its stored order: the unit of loading, saving and undo.
struct ThreadSnapshot {
    ThreadList threads;
    QList<WorkTag> tags;

    // Reads the whole database; the caller holds a transaction so that the five tables agree.
    static std::expected<ThreadSnapshot, SqliteError> fetch(SqliteConnection& connection);
    // Every tag and, complete, the threads of these rows of the threads table, in the rows' order: a few
    // threads of a large database, each read through the tables' thread indices.
    static std::expected<ThreadSnapshot, SqliteError> fetchThreads(SqliteConnection& connection,
                                                                   std::span<const ThreadRecord> threadRows);

    // What loading would refuse in this snapshot, as the user reads it: ids unique, tag names unique and
    // normalised, texts with their white space collapsed, every timeline starting with an update. None when
    // it keeps every rule.
    std::optional<QString> brokenRule() const;
    bool isValid() const { return !brokenRule(); }

    // Writes this snapshot as its difference from `older`, which the database is taken to hold. Runs
    // no statement for what did not change, and none at all when what changed breaks a rule of
    // isValid(): what the next start would refuse is never written. The caller's transaction rolls back
    // a failed save. A caller that changed one thread only names its index as `onlyChangedThread`: the
    // two lists then have the same length and every other index holds the same thread in both, and the
    // save compares that thread alone instead of walking the lists.
    [[nodiscard]] std::expected<void, SqliteError>
    save(const ThreadSnapshot& older, SqliteConnection& connection,
         std::optional<qsizetype> onlyChangedThread = std::nullopt) const;

    // Writes, over this snapshot as the database holds it, the one made by putting `thread` at `index`
    // and taking `changedTags` for the tags, as save() would write that snapshot, without making it: a
    // change of one thread then costs that thread, not a copy of the list.
    [[nodiscard]] std::expected<void, SqliteError> saveThreadChange(qsizetype index, const WorkThread& thread,
                                                                    const QList<WorkTag>& changedTags,
                                                                    SqliteConnection& connection) const;

    // Writes the rows of the threads at these indices as they stand, each with its index as its place in the
    // list, and nothing of their events, Places or tags.
    [[nodiscard]] std::expected<void, SqliteError> saveThreadRows(std::span<const qsizetype> indices,
                                                                  SqliteConnection& connection) const;

    friend bool operator==(const ThreadSnapshot&, const ThreadSnapshot&) = default;
};

} // namespace vorla
