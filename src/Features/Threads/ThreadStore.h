#pragma once

#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadMatching.h"
#include "Features/Threads/ThreadModels.h"
#include "Features/Threads/ThreadSnapshot.h"
#include "Features/Threads/ThreadSnoozeEnds.h"
#include "Features/Threads/ThreadStoreError.h"
#include "Foundation/Calendar.h"
#include "Foundation/Sqlite/SqliteConnection.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace vorla {

class ThreadRestLoad;
struct ThreadFirstPart;
class ThreadSearchCache;

// How a large database is loaded: the threads at the top of each list first, on the caller's thread, then
// the rest on a thread of its own.
struct ThreadStoreLoading {
    // How many threads of the top of the open, snoozed and resolved lists each are loaded first.
    qsizetype firstThreadsPerList = 100;
    // A database of no more threads than this, or one in memory, is loaded at once: reading a small one
    // whole costs less than finding its first part.
    qsizetype atOnceUpTo = 5000;
    // The moment whose lists decide which threads come first.
    Date now = Date::now();
};

// The one owner of every thread and tag while the application runs. It loads the database once, then
// only writes to it: every change runs on copies (of the one thread it touches, or of the lists), is saved
// as the difference in one transaction, and only after the commit is published and made undoable. A store
// that could not load stays empty and refuses every change until a retry loads it.
//
// A large database is loaded in two steps, so that the overlay answers at once: first the threads at the top
// of each list (threads() holds them alone, while listCounts() counts every thread), then, on a thread of
// its own, every thread. The rest is merged in on the store's thread when it arrives and the threads are
// published again, so a list shown meanwhile is listed anew. Changes of one loaded thread are saved, and
// undone, meanwhile as ever; a change of the lists or of a thread not yet loaded first waits for the rest.
class ThreadStore : public QObject {
    Q_OBJECT

public:
    using DatabaseOpener = std::function<std::expected<std::shared_ptr<SqliteConnection>, SqliteError>()>;

    // The live database file: <data home>/<application identifier>/threads.sqlite.
    static QString defaultFilePath(const QString& applicationIdentifier);

    // `threads` and `tags` are saved into a database that holds neither. Creation never fails: a failure
    // ends in loadError(). The calendar is the one reopening a thread judges an overdue reminder by.
    ThreadStore(const DatabaseOpener& openDatabase, const ThreadList& threads = {},
                const QList<WorkTag>& tags = {}, const Calendar& calendar = Calendar::current(),
                const ThreadStoreLoading& loading = {}, QObject* parent = nullptr);
    // A file database at the path, or a private in-memory one without a path.
    ThreadStore(const std::optional<QString>& filePath, const ThreadList& threads = {},
                const QList<WorkTag>& tags = {}, const Calendar& calendar = Calendar::current(),
                const ThreadStoreLoading& loading = {}, QObject* parent = nullptr);
    ~ThreadStore() override;

    const ThreadList& threads() const { return m_threads; }
    const QList<WorkTag>& tags() const { return m_tags; }
    const std::optional<QString>& loadError() const { return m_loadError; }
    // Whether the threads beyond the first part are still being loaded.
    bool isLoadingRest() const { return m_rest != nullptr; }
    // Waits for the rest of the threads and merges them in; nothing when none is being loaded.
    void finishLoading();
    // Loads again after a failed load, as at creation: another program may only have held the database
    // busy for longer than the wait allows. Clears loadError() and publishes the threads when it succeeds;
    // does nothing for a store that loaded.
    void retryLoad();

    bool canUndo() const { return !m_undoHistory.isEmpty(); }
    bool canRedo() const { return !m_redoHistory.isEmpty(); }
    std::optional<QString> undoActionName() const;
    std::optional<QString> redoActionName() const;
    // Whether undoing (redoing) now would take this thread away, so a caller can refuse while showing it.
    bool undoRemovesThread(const QUuid& id) const;
    bool redoRemovesThread(const QUuid& id) const;

    std::optional<WorkThread> thread(const QUuid& id) const;
    // The overlay's list for a query, tag filters and the two list switches, in display order; a row's
    // subtitle and highlights come from matchDetails() when the row is shown. Rows hold copies of the
    // threads, so they stay valid after a change, until the list is asked for again on threadsChanged or
    // tagsChanged. Each call runs a whole search; a test store counts them through the override.
    virtual ListedThreads matches(const ThreadQuery& query) const;
    ThreadMatch matchDetails(const ListedThread& listed, const QString& queryText) const;
    // How many threads the open, snoozed and resolved lists hold at `now`, before text or tags narrow them;
    // counted by the listing that matches() keeps, without walking the threads again.
    ThreadListCounts listCounts(Date now, const Calendar& calendar) const;
    // The thread's tags in the thread's order; empty for an unknown thread.
    QList<WorkTag> tags(const QUuid& threadID) const;
    // The earliest snooze end of an open thread strictly after the moment, kept in order as the threads
    // change rather than found by a walk over them.
    std::optional<Date> nextSnoozeEnd(Date after) const { return m_snoozeEnds.next(after); }

    [[nodiscard]] std::expected<QUuid, ThreadStoreError>
    create(const QString& title, const QString& status, ThreadTurn turn,
           const std::optional<ThreadReminder>& reminder, const QList<QUuid>& tagIDs,
           const QList<ThreadReference>& references, Date now);
    [[nodiscard]] std::expected<void, ThreadStoreError>
    update(const QUuid& id, const QString& text, ThreadTurn turn, const std::optional<QString>& title,
           const std::optional<QList<ThreadReference>>& references, Date now);
    [[nodiscard]] std::expected<void, ThreadStoreError>
    resolve(const QUuid& id, const QString& text, ThreadTurn turn, const std::optional<QString>& title,
            const std::optional<QList<ThreadReference>>& references, Date now);
    [[nodiscard]] std::expected<void, ThreadStoreError> setSnooze(const QUuid& id,
                                                                  const std::optional<Date>& until);
    [[nodiscard]] std::expected<void, ThreadStoreError>
    setReminder(const QUuid& id, const std::optional<ThreadReminder>& reminder);
    [[nodiscard]] std::expected<void, ThreadStoreError> deleteThread(const QUuid& id);
    [[nodiscard]] std::expected<void, ThreadStoreError> rename(const QUuid& id, const QString& title);
    [[nodiscard]] std::expected<void, ThreadStoreError> editStatus(const QUuid& id, const QUuid& eventID,
                                                                   const QString& text, ThreadTurn turn,
                                                                   bool revertPlaces);
    [[nodiscard]] std::expected<void, ThreadStoreError> deleteLatestStatus(const QUuid& id,
                                                                           const QUuid& eventID);
    [[nodiscard]] std::expected<void, ThreadStoreError> removeTag(const QUuid& id, const QUuid& tagID);
    [[nodiscard]] std::expected<void, ThreadStoreError> addTags(const QUuid& id, const QStringList& names);
    [[nodiscard]] std::expected<void, ThreadStoreError> mergeTag(const QUuid& id, const QUuid& into);
    [[nodiscard]] std::expected<void, ThreadStoreError> renameTag(const QUuid& id, const QString& name);

    // Each returns the action name of the change it undid or redid.
    [[nodiscard]] std::expected<QString, ThreadStoreError> undo();
    [[nodiscard]] std::expected<QString, ThreadStoreError> redo();

Q_SIGNALS:
    void threadsChanged();
    void tagsChanged();
    void loadErrorChanged();
    void historyChanged();
    // Every thread is loaded: the rest has been merged in after the first part.
    void restLoaded();

private:
    // Both lists before and after a change of several threads.
    struct ListsEdit {
        ThreadSnapshot before;
        ThreadSnapshot after;
    };
    // The one thread a change touched, at its index, and the tags, before and after the change. A step of
    // a single thread holds no copy of the thread list, so the list itself can change in place.
    struct ThreadEdit {
        qsizetype index = 0;
        WorkThread before;
        WorkThread after;
        QList<WorkTag> tagsBefore;
        QList<WorkTag> tagsAfter;
    };
    struct HistoryEntry {
        std::variant<ListsEdit, ThreadEdit> edit;
        QString actionName;
    };
    enum class Direction { undo, redo };
    using Change = std::function<std::expected<void, ThreadStoreError>(ThreadList&, QList<WorkTag>&)>;
    using ThreadChange = std::function<std::expected<void, ThreadStoreError>(WorkThread&, QList<WorkTag>&)>;
    using Save = std::function<std::expected<void, SqliteError>(SqliteConnection&)>;

    void load();
    // Starts loading the threads beyond the first part, from the database as it is now.
    [[nodiscard]] std::expected<void, SqliteError> startLoadingRest(const ThreadFirstPart& firstPart);
    void mergeRest();

    [[nodiscard]] std::expected<void, ThreadStoreError> mutate(const QString& actionName,
                                                               const Change& change);
    // Takes the last change of the direction's history back (undo) or again (redo) and moves it over to the
    // other history.
    [[nodiscard]] std::expected<QString, ThreadStoreError> step(Direction direction);
    // A change of the one thread with this id, named by the verb and that thread's title.
    [[nodiscard]] std::expected<void, ThreadStoreError> mutateThread(const QString& verb, const QUuid& id,
                                                                     const ThreadChange& change);
    // Saves the lists (the thread at the index and the tags) and publishes them.
    [[nodiscard]] std::expected<void, ThreadStoreError> replaceLists(const ThreadSnapshot& snapshot);
    [[nodiscard]] std::expected<void, ThreadStoreError>
    replaceThread(qsizetype index, const WorkThread& thread, const QList<WorkTag>& tags);
    [[nodiscard]] std::expected<void, ThreadStoreError> persist(const Save& save);
    void publish(const ThreadSnapshot& snapshot);
    void publishTags(const QList<WorkTag>& tags);
    // Makes a saved and published change the newest step to undo.
    void record(HistoryEntry entry);
    void setLoadError(const QString& description);
    // The index of the thread with this id in the current list; -1 when there is none.
    qsizetype indexOf(const QUuid& id) const;
    // The verb and the title of the thread at that index of the current list ("Thread" for none).
    QString actionName(const QString& verb, qsizetype index) const;

    ThreadList m_threads;
    QList<WorkTag> m_tags;
    ThreadSnoozeEnds m_snoozeEnds;
    std::optional<QString> m_loadError;
    // Kept until a load succeeds, for a retry.
    DatabaseOpener m_openDatabase;
    ThreadSnapshot m_seed;
    std::shared_ptr<SqliteConnection> m_database;
    QList<HistoryEntry> m_undoHistory;
    QList<HistoryEntry> m_redoHistory;
    Calendar m_calendar;
    // While the rest loads: the loader, the outlines that count the threads not yet loaded, and whether a
    // change was saved meanwhile.
    std::unique_ptr<ThreadRestLoad> m_rest;
    ThreadList m_restOutlines;
    std::unique_ptr<ThreadSearchCache> m_outlineSearch;
    bool m_savedWhileLoading = false;
    ThreadStoreLoading m_loading;
    // Every keystroke searches the same threads again; the cache keeps what each thread's search prepared.
    std::unique_ptr<ThreadSearchCache> m_searchCache;
    // Where each thread stood in the list when it was last looked up by a walk: every change finds its
    // thread by id. A hint, checked on each use, since changes add, remove and reorder threads.
    mutable QHash<QUuid, qsizetype> m_indices;
};

} // namespace vorla
