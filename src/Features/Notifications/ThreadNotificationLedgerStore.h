#pragma once

#include "Features/Notifications/ThreadNotificationLedger.h"
#include "Foundation/BackgroundWriter.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace vorla {

class UserDefaults;

// Where the notification ledger lives across launches: a small database of its own beside the threads.
// It is read once, when the store opens; after that every save returns at once and is written on a thread
// of the store's own, as the rows that changed since the last write, in one transaction. Saves made while
// one is being written fold into the next write, which takes the newest ledger. A failed write is logged,
// and its changes go with the next one.
class ThreadNotificationLedgerStore {
public:
    // "notification-ledger.sqlite" in the folder.
    static QString filePath(const QString& folder);

    // The key under which earlier versions kept the ledger in the preferences.
    static QString formerDefaultsKey();

    // A file database at the path (its folder is created when missing), or a private in-memory one
    // without a path. A database that cannot be opened or read is logged and left alone: the store then
    // starts empty and keeps the ledger in memory for this run.
    //
    // A ledger still kept in `formerHome` by an earlier version is moved over: it replaces what the
    // database holds, and leaves the preferences once it is written. Unreadable data there is dropped, as
    // the first pass used to write over it; while the database cannot be written, the preferences keep it.
    explicit ThreadNotificationLedgerStore(const std::optional<QString>& filePath,
                                           UserDefaults* formerHome = nullptr);
    // Waits for the saves not yet written.
    ~ThreadNotificationLedgerStore();

    ThreadNotificationLedgerStore(const ThreadNotificationLedgerStore&) = delete;
    ThreadNotificationLedgerStore& operator=(const ThreadNotificationLedgerStore&) = delete;

    // What the database held when the store opened.
    const ThreadNotificationLedger& loaded() const { return m_loaded; }

    // Never waits on the disk.
    void save(const ThreadNotificationLedger& ledger);

    // Waits until every save made so far is written; false when the last write failed.
    [[nodiscard]] bool waitForSaves();

    // Drops from the database, on its thread, the told events of every thread not among these: a thread
    // gone from a complete list never comes back, and its events would otherwise be kept for good. The
    // ledger in memory keeps them, and the store goes on writing only what changes; once a run is enough.
    void forgetThreadsOtherThan(const QList<QUuid>& threadIDs);

private:
    struct Stored;

    void moveOver(UserDefaults& formerHome);

    ThreadNotificationLedger m_loaded;
    // The newest ledger handed over, and the threads to keep the told events of until that is done.
    std::optional<ThreadNotificationLedger> m_latest;
    std::optional<QList<QUuid>> m_keptThreads;
    std::shared_ptr<Stored> m_stored;
    // Declared last, so that it waits for its writes before the rest goes.
    BackgroundWriter m_writer;
};

} // namespace vorla
