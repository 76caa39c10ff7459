#pragma once

#include "Features/Notifications/ThreadNotificationLedger.h"

#include <QString>
#include <QThreadPool>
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

private:
    struct Writer;

    void moveOver(UserDefaults& formerHome);

    ThreadNotificationLedger m_loaded;
    std::shared_ptr<Writer> m_writer;
    QThreadPool m_thread;
};

} // namespace vorla
