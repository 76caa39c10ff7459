/*
 * Keeps the notification ledger in an SQLite database of two tables, one for told events and one
 * for posted requests. Construction loads it, and moves over a ledger still held in the user
 * defaults. After that each save hands a copy to the writer, whose job compares it with what was
 * last written and changes only the rows that differ, in one transaction. When the database cannot
 * be opened or read, the same calls work on memory alone. The writing job and the store share one
 * state object, of which the store reads only the atomic flag once writing has begun.
 */
#include "Features/Notifications/ThreadNotificationLedgerStore.h"

#include "Features/Notifications/ThreadNotificationEvent.h"
#include "Features/Settings/UserDefaults.h"
#include "Foundation/Json.h"
#include "Foundation/LogCategories.h"
#include "Foundation/Sqlite/SqliteMigrator.h"
#include "Foundation/Sqlite/SqliteRecordStatements.h"
#include "Foundation/Sqlite/SqliteTable.h"
#include "Foundation/Sqlite/SqliteTransaction.h"

#include <atomic>

namespace vorla {

namespace {

// The identifier is the whole row: an event counts as told by being present.
struct ConsumedEventRecord {
    QString id;

    static constexpr auto table() {
        return SqliteTable("consumedEvents", "id", sqliteColumn("id", &ConsumedEventRecord::id));
    }
};

// A request's events are one JSON array of their identifiers: a catch-up may tell thousands of events,
// and they are only ever read and written together.
struct ScheduledRequestRecord {
    QString id;
    QByteArray eventIDs;
    // Seconds since the reference date, kept as a double so that the value read back equals the
    // one written; an unequal delivery would make the request look changed.
    double delivery = 0;
    qint64 isCatchUp = 0;

    static constexpr auto table() {
        return SqliteTable("scheduledRequests", "id", sqliteColumn("id", &ScheduledRequestRecord::id),
                           sqliteColumn("eventIDs", &ScheduledRequestRecord::eventIDs),
                           sqliteColumn("delivery", &ScheduledRequestRecord::delivery),
                           sqliteColumn("isCatchUp", &ScheduledRequestRecord::isCatchUp));
    }

    // The counterpart of entry(): a field added to one has to be added to the other, or it is lost
    // on the way through the database.
    static ScheduledRequestRecord make(const QString& id, const ThreadNotificationLedger::Scheduled& entry) {
        return {id, json::writeArrayOf(entry.eventIDs, json::writeString),
                entry.delivery.secondsSinceReferenceDate(), entry.isCatchUp ? 1 : 0};
    }

    std::expected<ThreadNotificationLedger::Scheduled, SqliteError> entry() const {
        const JsonDecoded<QStringList> ids = json::decode(
            eventIDs, [](const QJsonValue& value) { return json::readArrayOf(value, json::readString); });
        // The blob is JSON that SQLite does not check, so it can fail here although the row itself
        // was read. The code 0 marks an error that did not come from SQLite.
        if (!ids) {
            return std::unexpected(
                SqliteError{0, QStringLiteral("Invalid event identifiers of request %1: %2")
                                   .arg(id, ids.error().description)});
        }
        return ThreadNotificationLedger::Scheduled{*ids, Date(delivery), isCatchUp != 0};
    }
};

// Every schema the ledger's database ever had, in order; a released migration never changes.
SqliteMigrator ledgerMigrator() {
    SqliteMigrator migrator;
    // STRICT makes SQLite refuse a value of the wrong type. WITHOUT ROWID stores the told events
    // in the primary key's own tree, so each text identifier is kept once rather than in a table
    // and an index.
    migrator.registerMigration(QStringLiteral("Create notification ledger"),
                               "CREATE TABLE consumedEvents (\n"
                               "  id TEXT PRIMARY KEY NOT NULL\n"
                               ") STRICT, WITHOUT ROWID;\n"
                               "CREATE TABLE scheduledRequests (\n"
                               "  id TEXT PRIMARY KEY NOT NULL,\n"
                               "  eventIDs BLOB NOT NULL,\n"
                               "  delivery REAL NOT NULL,\n"
                               "  isCatchUp INTEGER NOT NULL CHECK (isCatchUp IN (0, 1))\n"
                               ") STRICT;");
    return migrator;
}

// Brings the schema up to date first.
std::expected<ThreadNotificationLedger, SqliteError> readLedger(SqliteConnection& connection) {
    // A new database has no tables until this has run, so the selects below depend on it.
    if (auto migrated = ledgerMigrator().migrate(connection); !migrated) {
        return std::unexpected(migrated.error());
    }
    static const std::string selectConsumed = ConsumedEventRecord::table().selectAllSql();
    static const std::string selectScheduled = ScheduledRequestRecord::table().selectAllSql();
    const auto consumed = selectRecords<ConsumedEventRecord>(connection, selectConsumed);
    if (!consumed) {
        return std::unexpected(consumed.error());
    }
    const auto scheduled = selectRecords<ScheduledRequestRecord>(connection, selectScheduled);
    if (!scheduled) {
        return std::unexpected(scheduled.error());
    }
    ThreadNotificationLedger ledger;
    for (const ConsumedEventRecord& record : *consumed) {
        ledger.consumedEventIDs.insert(record.id);
    }
    for (const ScheduledRequestRecord& record : *scheduled) {
        auto entry = record.entry();
        // One unreadable request fails the whole read. The constructor then leaves the database
        // alone and works in memory, instead of later saving a ledger with that request gone.
        if (!entry) {
            return std::unexpected(entry.error());
        }
        ledger.scheduled.insert(record.id, std::move(*entry));
    }
    return ledger;
}

// The rows that turn the stored ledger `from` into `to`. Both are only read: the caller's thread may hold
// copies of the same data. The told events only ever grow, so their walk is over the new ones alone when
// the sets are shared or of one size.
std::expected<void, SqliteError> writeChanges(SqliteConnection& connection,
                                              const ThreadNotificationLedger& from,
                                              const ThreadNotificationLedger& to) {
    static const std::string insertConsumed = ConsumedEventRecord::table().insertSql();
    static const std::string deleteConsumed = ConsumedEventRecord::table().deleteByPrimaryKeySql();
    static const std::string upsertScheduled = ScheduledRequestRecord::table().upsertSql();
    static const std::string deleteScheduled = ScheduledRequestRecord::table().deleteByPrimaryKeySql();
    // From {a, b} to {b, c}, the first loop inserts c and the second deletes a; b is not touched.
    // Equal sets skip both walks, which is the usual case when only the requests changed.
    if (!(from.consumedEventIDs == to.consumedEventIDs)) {
        for (const QString& id : to.consumedEventIDs) {
            if (!from.consumedEventIDs.contains(id)) {
                if (auto inserted = runWithRecord(connection, insertConsumed, ConsumedEventRecord{id});
                    !inserted) {
                    return inserted;
                }
            }
        }
        for (const QString& id : from.consumedEventIDs) {
            if (!to.consumedEventIDs.contains(id)) {
                if (auto deleted = runWithValue(connection, deleteConsumed, id); !deleted) {
                    return deleted;
                }
            }
        }
    }
    for (auto entry = to.scheduled.cbegin(); entry != to.scheduled.cend(); ++entry) {
        const auto stored = from.scheduled.constFind(entry.key());
        // A request is written when it is new or when its events, delivery or catch-up mark
        // differ. The upsert covers both cases with one statement.
        if (stored == from.scheduled.cend() || !(*stored == *entry)) {
            if (auto written = runWithRecord(connection, upsertScheduled,
                                             ScheduledRequestRecord::make(entry.key(), *entry));
                !written) {
                return written;
            }
        }
    }
    // Requests that are gone from the new ledger. Without this pass they would come back at the
    // next launch.
    for (auto entry = from.scheduled.cbegin(); entry != from.scheduled.cend(); ++entry) {
        if (!to.scheduled.contains(entry.key())) {
            if (auto deleted = runWithValue(connection, deleteScheduled, entry.key()); !deleted) {
                return deleted;
            }
        }
    }
    return {};
}

// An absent value is read as empty bytes, which are not JSON, so it gives an error and not an
// empty ledger.
JsonDecoded<ThreadNotificationLedger> formerLedger(const UserDefaults& formerHome) {
    return ThreadNotificationLedger::fromJson(
        formerHome.data(ThreadNotificationLedgerStore::formerDefaultsKey()).value_or(QByteArray()));
}

} // namespace

// What the database holds, known to the writing thread alone, which writes each ledger handed over as
// the rows that differ from it.
struct ThreadNotificationLedgerStore::Stored {
    // Null when the database could not be opened or read; writes then only update the copy below.
    std::shared_ptr<SqliteConnection> database;
    // The base for the next comparison. It has to match the rows in the database, except for told
    // events that were forgotten.
    ThreadNotificationLedger written;
    // Read by the store's own thread, to stop asking once it is done.
    std::atomic<bool> forgotten = false;

    // `written` keeps the forgotten events, so that the next write neither writes them again nor walks
    // every told event to find what changed.
    std::expected<void, QString> forgetThreadsOtherThan(const QList<QUuid>& threadIDs) {
        // Forgetting succeeds at most once for a store, since the flag never goes back to false.
        // Without a database there are no rows to delete.
        if (forgotten || !database) {
            return {};
        }
        static const std::string selectConsumed = ConsumedEventRecord::table().selectAllSql();
        static const std::string deleteConsumed = ConsumedEventRecord::table().deleteByPrimaryKeySql();
        const QSet<QUuid> kept(threadIDs.cbegin(), threadIDs.cend());
        auto forgot = inWriteTransaction(*database, [&](SqliteConnection& connection) {
            // The rows are read from the database rather than taken from the copy in memory, so
            // the deletion works on what is stored.
            const auto told = selectRecords<ConsumedEventRecord>(connection, selectConsumed);
            if (!told) {
                return std::expected<void, SqliteError>(std::unexpected(told.error()));
            }
            for (const ConsumedEventRecord& record : *told) {
                const std::optional<QUuid> thread = ThreadNotificationEvent::threadIDOf(record.id);
                // An identifier that names no thread is kept, since nothing shows that its thread
                // is gone. With an empty list of threads, each event that does name one is
                // deleted.
                if (!thread || kept.contains(*thread)) {
                    continue;
                }
                if (auto deleted = runWithValue(connection, deleteConsumed, record.id); !deleted) {
                    return deleted;
                }
            }
            return std::expected<void, SqliteError>{};
        });
        if (!forgot) {
            return std::unexpected(forgot.error().message);
        }
        // Set only after the transaction has succeeded, so a failed attempt is made again with the
        // next save.
        forgotten = true;
        return {};
    }

    std::expected<void, QString> write(const ThreadNotificationLedger& ledger) {
        if (database) {
            // All row changes share one transaction, so an error part of the way does not leave
            // half of a ledger behind.
            auto saved = inWriteTransaction(*database, [&](SqliteConnection& connection) {
                return writeChanges(connection, written, ledger);
            });
            if (!saved) {
                return std::unexpected(saved.error().message);
            }
        }
        // Reached only when the rows were written or there is no database. After a failure the old
        // copy stays, and the next write covers the missed changes too: if saving b failed after
        // a, saving c writes the difference from a to c.
        written = ledger;
        return {};
    }
};

QString ThreadNotificationLedgerStore::filePath(const QString& folder) {
    return folder + QStringLiteral("/notification-ledger.sqlite");
}

QString ThreadNotificationLedgerStore::formerDefaultsKey() {
    return QStringLiteral("threadNotificationLedger");
}

ThreadNotificationLedgerStore::ThreadNotificationLedgerStore(const std::optional<QString>& filePath,
                                                             UserDefaults* formerHome)
    : m_stored(std::make_shared<Stored>())
    , m_writer([](const QString& description) {
        qCWarning(logs::notifications).noquote()
            << QStringLiteral("Could not keep the notification ledger:") << description;
    }) {
    // Without a path the database lives in memory and is gone with its connection.
    auto database = filePath ? SqliteConnection::openFile(*filePath) : SqliteConnection::openInMemory();
    const auto ledger = database ? readLedger(**database) : std::unexpected(database.error());
    if (!ledger) {
        qCWarning(logs::notifications).noquote()
            << QStringLiteral(
                   "Could not read the notification ledger in %1 (%2); it is kept in memory for now.")
                   .arg(filePath.value_or(QStringLiteral("memory")), ledger.error().message);
        // The former ledger is used but not removed from the defaults, so a later launch that can
        // open the database still finds it to move over.
        if (formerHome != nullptr) {
            m_loaded = formerLedger(*formerHome).value_or(ThreadNotificationLedger{});
            m_stored->written = m_loaded;
        }
        return;
    }
    m_loaded = *ledger;
    m_stored->database = *database;
    // Set before moveOver, whose save is compared with it. Left empty, rows already in the
    // database would not be seen as stored, and those missing from the moved ledger would stay.
    m_stored->written = m_loaded;
    if (formerHome != nullptr) {
        moveOver(*formerHome);
    }
}

void ThreadNotificationLedgerStore::moveOver(UserDefaults& formerHome) {
    // No value means there is nothing to move, as on each launch after a successful move.
    if (!formerHome.object(formerDefaultsKey())) {
        return;
    }
    if (const JsonDecoded<ThreadNotificationLedger> former = formerLedger(formerHome)) {
        m_loaded = *former;
        // The former ledger replaces what the database held and is not merged with it: rows it
        // lacks are deleted.
        save(*former);
        // The former copy may go only once the new one is written. After a failed write it stays,
        // and the next launch tries again.
        if (!waitForSaves()) {
            return;
        }
    }
    // A former ledger that cannot be decoded is removed as well, and the one loaded from the
    // database stays in use.
    formerHome.removeObject(formerDefaultsKey());
}

ThreadNotificationLedgerStore::~ThreadNotificationLedgerStore() = default;

void ThreadNotificationLedgerStore::save(const ThreadNotificationLedger& ledger) {
    // Remembered so that forgetThreadsOtherThan can send the current ledger again.
    m_latest = ledger;
    // Once the deletion is done the list is dropped, and later jobs no longer carry a copy of it.
    if (m_keptThreads && m_stored->forgotten) {
        m_keptThreads.reset();
    }
    // A write waiting is replaced by this one, so each carries the forgetting until it is done.
    m_writer.write([stored = m_stored, ledger, kept = m_keptThreads]() -> std::expected<void, QString> {
        // The ledger is written first, so told events it newly adds for threads outside the list
        // are deleted in the same job. If the write fails, the forgetting is left for a later
        // save. The job owns copies and a share of the state, so it does not reach back into the
        // store.
        if (auto written = stored->write(ledger); !written) {
            return written;
        }
        return kept ? stored->forgetThreadsOtherThan(*kept) : std::expected<void, QString>{};
    });
}

void ThreadNotificationLedgerStore::forgetThreadsOtherThan(const QList<QUuid>& threadIDs) {
    m_keptThreads = threadIDs;
    // Forgetting has no write of its own but travels with a save. Before the first save the loaded
    // ledger stands in, which changes no rows by itself.
    save(m_latest.value_or(m_loaded));
}

bool ThreadNotificationLedgerStore::waitForSaves() {
    return m_writer.waitForWrites();
}

} // namespace vorla
