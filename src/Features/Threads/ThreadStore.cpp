#include "Features/Threads/ThreadStore.h"

#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadFirstPart.h"
#include "Features/Threads/ThreadMatching.h"
#include "Features/Threads/ThreadRestLoad.h"
#include "Features/Threads/ThreadSearchCache.h"
#include "Foundation/LogCategories.h"
#include "Foundation/Sqlite/SqliteTransaction.h"

#include <QStandardPaths>
#include <algorithm>
#include <utility>

namespace vorla {

namespace {

// Enough to walk back through a working session, few enough that the shared snapshots stay small.
constexpr qsizetype historyLimit = 100;

using Kind = ThreadStoreError::Kind;

// Why loading stopped: a database failure or the rule the saved snapshot breaks, kept as the text the
// user sees.
struct LoadFailure {
    QString description;

    LoadFailure(const SqliteError& error)
        : description(error.message) {}
    explicit LoadFailure(QString brokenRule)
        : description(std::move(brokenRule)) {}
};

} // namespace

QString ThreadStore::defaultFilePath(const QString& applicationIdentifier) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
           applicationIdentifier + QStringLiteral("/threads.sqlite");
}

ThreadStore::ThreadStore(const DatabaseOpener& openDatabase, const ThreadList& threads,
                         const QList<WorkTag>& tags, const Calendar& calendar,
                         const ThreadStoreLoading& loading, QObject* parent)
    : QObject(parent)
    , m_openDatabase(openDatabase)
    , m_seed{threads, tags}
    , m_calendar(calendar)
    , m_loading(loading)
    , m_searchCache(std::make_unique<ThreadSearchCache>()) {
    load();
}

ThreadStore::ThreadStore(const std::optional<QString>& filePath, const ThreadList& threads,
                         const QList<WorkTag>& tags, const Calendar& calendar,
                         const ThreadStoreLoading& loading, QObject* parent)
    : ThreadStore([filePath] { return ThreadDatabase::open(filePath); }, threads, tags, calendar, loading,
                  parent) {}

// The rest's loader is let go first: it waits for its thread, whose last word is queued to this store.
ThreadStore::~ThreadStore() {
    m_rest.reset();
}

void ThreadStore::retryLoad() {
    if (m_loadError) {
        load();
    }
}

void ThreadStore::load() {
    const ThreadSnapshot& seed = m_seed;
    auto database = m_openDatabase();
    if (!database) {
        setLoadError(database.error().message);
        return;
    }
    // Only a file can be read by a second connection, and only a large one is worth reading in parts.
    const std::optional<QString> filePath = (*database)->filePath();
    std::optional<ThreadFirstPart> firstPart;
    std::shared_ptr<SqliteConnection> restConnection;
    auto loaded = inWriteTransaction(
        **database, [&](SqliteConnection& connection) -> std::expected<ThreadSnapshot, LoadFailure> {
            auto stored = ThreadFirstPart::storedThreadCount(connection);
            if (!stored) {
                return std::unexpected(stored.error());
            }
            if (filePath && *stored > m_loading.atOnceUpTo) {
                auto part = ThreadFirstPart::fetch(connection, m_loading.firstThreadsPerList, m_loading.now,
                                                   m_calendar);
                if (!part) {
                    return std::unexpected(part.error());
                }
                if (std::optional<QString> broken = part->snapshot.brokenRule()) {
                    return std::unexpected(LoadFailure(std::move(*broken)));
                }
                // Begun while this transaction holds the write lock, so the rest is read from the very
                // database the first part was. Its schema is up to date: this connection has just seen to it.
                auto rest = SqliteConnection::openFile(*filePath);
                if (!rest) {
                    return std::unexpected(rest.error());
                }
                if (auto begun = (*rest)->execute("BEGIN; SELECT count(*) FROM tags"); !begun) {
                    return std::unexpected(begun.error());
                }
                restConnection = std::move(*rest);
                firstPart = std::move(*part);
                return firstPart->snapshot;
            }
            auto fetched = ThreadSnapshot::fetch(connection);
            if (!fetched) {
                return std::unexpected(fetched.error());
            }
            const bool empty = fetched->threads.isEmpty() && fetched->tags.isEmpty();
            const ThreadSnapshot& snapshot = empty ? seed : *fetched;
            // Checked before the seed is written, so that an invalid seed is refused as invalid rather than
            // by whichever table constraint it happens to break first.
            if (std::optional<QString> broken = snapshot.brokenRule()) {
                return std::unexpected(LoadFailure(std::move(*broken)));
            }
            if (empty) {
                if (auto saved = seed.save(*fetched, connection); !saved) {
                    return std::unexpected(saved.error());
                }
            }
            return snapshot;
        });
    if (!loaded) {
        setLoadError(loaded.error().description);
        return;
    }
    m_database = std::move(*database);
    m_seed = {};
    if (firstPart) {
        QSet<QUuid> firstIDs;
        for (const WorkThread& thread : firstPart->snapshot.threads) {
            firstIDs.insert(thread.id);
        }
        m_restOutlines = firstPart->restOutlines;
        m_outlineSearch = std::make_unique<ThreadSearchCache>();
        m_savedWhileLoading = false;
        m_rest = std::make_unique<ThreadRestLoad>(std::move(restConnection), std::move(firstIDs), [this] {
            QMetaObject::invokeMethod(this, &ThreadStore::mergeRest, Qt::QueuedConnection);
        });
    } else {
        m_openDatabase = nullptr;
    }
    if (m_loadError) {
        m_loadError.reset();
        Q_EMIT loadErrorChanged();
    }
    publish(*loaded);
    // The overlay's first keystroke should find the search ready.
    m_searchCache->prepareAll(m_threads, m_tags);
}

void ThreadStore::finishLoading() {
    mergeRest();
}

void ThreadStore::mergeRest() {
    if (!m_rest) {
        return;
    }
    ThreadRestLoad::Result rest = m_rest->take();
    m_rest.reset();
    m_restOutlines = {};
    m_outlineSearch.reset();
    if (!rest) {
        // As a load that failed at once: nothing shown, nothing changed, until a retry loads it all.
        m_database.reset();
        m_undoHistory.clear();
        m_redoHistory.clear();
        m_indices.clear();
        setLoadError(rest.error());
        publish({});
        Q_EMIT historyChanged();
        return;
    }
    // Each thread loaded first stands, as it is now, where the database keeps it among the rest. Only
    // changes of one thread were allowed meanwhile, so no thread came or went.
    QHash<QUuid, qsizetype> loadedIndices;
    loadedIndices.reserve(m_threads.size());
    for (qsizetype index = 0; index < m_threads.size(); ++index) {
        loadedIndices.insert(m_threads[index].id, index);
    }
    ThreadList merged;
    QList<qsizetype> mergedIndices(m_threads.size(), -1);
    for (const WorkThread& thread : std::as_const(rest->snapshot.threads)) {
        const auto loaded = loadedIndices.constFind(thread.id);
        if (loaded != loadedIndices.cend()) {
            mergedIndices[*loaded] = merged.size();
        }
        merged.append(loaded == loadedIndices.cend() ? thread : m_threads[*loaded]);
    }
    Q_ASSERT(!mergedIndices.contains(-1));
    for (QList<HistoryEntry>* history : {&m_undoHistory, &m_redoHistory}) {
        for (HistoryEntry& entry : *history) {
            // Steps of several threads wait for the rest, so every step taken meanwhile is of one thread.
            if (auto* edit = std::get_if<ThreadEdit>(&entry.edit)) {
                edit->index = mergedIndices[edit->index];
            }
        }
    }
    const ThreadSnapshot whole{merged, m_tags};
    if (m_savedWhileLoading) {
        // A change saved meanwhile wrote its thread's place in the first part's list: each gets its place
        // among all threads back.
        (void)persist(
            [&](SqliteConnection& connection) { return whole.saveThreadRows(mergedIndices, connection); });
    }
    m_openDatabase = nullptr;
    m_indices.clear();
    m_searchCache->adopt(std::move(*rest->search));
    publish(whole);
    Q_EMIT restLoaded();
}

std::optional<QString> ThreadStore::undoActionName() const {
    return m_undoHistory.isEmpty() ? std::nullopt : std::optional(m_undoHistory.constLast().actionName);
}

std::optional<QString> ThreadStore::redoActionName() const {
    return m_redoHistory.isEmpty() ? std::nullopt : std::optional(m_redoHistory.constLast().actionName);
}

// Only a step of several threads can add or remove one.
bool ThreadStore::undoRemovesThread(const QUuid& id) const {
    const ListsEdit* edit =
        m_undoHistory.isEmpty() ? nullptr : std::get_if<ListsEdit>(&m_undoHistory.constLast().edit);
    return edit != nullptr && edit->after.threads.contains(id) && !edit->before.threads.contains(id);
}

bool ThreadStore::redoRemovesThread(const QUuid& id) const {
    const ListsEdit* edit =
        m_redoHistory.isEmpty() ? nullptr : std::get_if<ListsEdit>(&m_redoHistory.constLast().edit);
    return edit != nullptr && edit->before.threads.contains(id) && !edit->after.threads.contains(id);
}

std::optional<WorkThread> ThreadStore::thread(const QUuid& id) const {
    const qsizetype index = indexOf(id);
    return index < 0 ? std::nullopt : std::optional(m_threads[index]);
}

qsizetype ThreadStore::indexOf(const QUuid& id) const {
    if (const auto hint = m_indices.constFind(id);
        hint != m_indices.cend() && *hint < m_threads.size() && m_threads[*hint].id == id) {
        return *hint;
    }
    const qsizetype index = m_threads.indexOf(id);
    if (index >= 0) {
        // The list changed since the hints were taken: one more walk takes them all again.
        m_indices.clear();
        m_indices.reserve(m_threads.size());
        qsizetype position = 0;
        for (const WorkThread& thread : m_threads) {
            m_indices.insert(thread.id, position++);
        }
    }
    return index;
}

ListedThreads ThreadStore::matches(const ThreadQuery& query) const {
    return listThreads(m_threads, m_tags, query, m_searchCache.get());
}

ThreadListCounts ThreadStore::listCounts(Date now, const Calendar& calendar) const {
    ThreadListCounts counts = countThreads(m_threads, m_tags, now, calendar, m_searchCache.get());
    if (m_rest) {
        const ThreadListCounts rest = countThreads(m_restOutlines, {}, now, calendar, m_outlineSearch.get());
        counts.open += rest.open;
        counts.snoozed += rest.snoozed;
        counts.resolved += rest.resolved;
    }
    return counts;
}

ThreadMatch ThreadStore::matchDetails(const ListedThread& listed, const QString& queryText) const {
    return vorla::matchDetails(listed, m_tags, queryText);
}

std::expected<QString, ThreadStoreError> ThreadStore::undo() {
    return step(Direction::undo);
}

std::expected<QString, ThreadStoreError> ThreadStore::redo() {
    return step(Direction::redo);
}

std::expected<QString, ThreadStoreError> ThreadStore::step(Direction direction) {
    if (m_loadError) {
        return std::unexpected(Kind::storeUnavailable);
    }
    const bool undoing = direction == Direction::undo;
    QList<HistoryEntry>& source = undoing ? m_undoHistory : m_redoHistory;
    QList<HistoryEntry>& target = undoing ? m_redoHistory : m_undoHistory;
    if (source.isEmpty()) {
        return std::unexpected(undoing ? Kind::nothingToUndo : Kind::nothingToRedo);
    }
    const HistoryEntry entry = source.constLast();
    const auto restored = [&] {
        if (const auto* edit = std::get_if<ThreadEdit>(&entry.edit)) {
            return replaceThread(edit->index, undoing ? edit->before : edit->after,
                                 undoing ? edit->tagsBefore : edit->tagsAfter);
        }
        const ListsEdit& edit = std::get<ListsEdit>(entry.edit);
        return replaceLists(undoing ? edit.before : edit.after);
    }();
    if (!restored) {
        return std::unexpected(restored.error());
    }
    source.removeLast();
    target.append(entry);
    Q_EMIT historyChanged();
    return entry.actionName;
}

std::expected<void, ThreadStoreError> ThreadStore::mutate(const QString& actionName, const Change& change) {
    // A change of the lists may touch any thread: a tag merged or left unused reaches threads not loaded yet.
    finishLoading();
    if (m_loadError) {
        return std::unexpected(Kind::storeUnavailable);
    }
    const ThreadSnapshot before{m_threads, m_tags};
    ThreadSnapshot after = before;
    if (auto changed = change(after.threads, after.tags); !changed) {
        return changed;
    }
    if (after == before) {
        return {};
    }
    if (auto replaced = replaceLists(after); !replaced) {
        return replaced;
    }
    record({ListsEdit{before, after}, actionName});
    return {};
}

std::expected<void, ThreadStoreError> ThreadStore::mutateThread(const QString& verb, const QUuid& id,
                                                                const ThreadChange& change) {
    if (m_loadError) {
        return std::unexpected(Kind::storeUnavailable);
    }
    qsizetype index = indexOf(id);
    if (index < 0 && isLoadingRest()) {
        finishLoading();
        if (m_loadError) {
            return std::unexpected(Kind::storeUnavailable);
        }
        index = indexOf(id);
    }
    if (index < 0) {
        return std::unexpected(Kind::threadNotFound);
    }
    // Named by the title the thread had before the change.
    const QString name = actionName(verb, index);
    ThreadEdit edit{index, m_threads[index], m_threads[index], m_tags, m_tags};
    if (auto changed = change(edit.after, edit.tagsAfter); !changed) {
        return changed;
    }
    if (edit.after == edit.before && edit.tagsAfter == edit.tagsBefore) {
        return {};
    }
    if (auto replaced = replaceThread(index, edit.after, edit.tagsAfter); !replaced) {
        return replaced;
    }
    record({std::move(edit), name});
    return {};
}

std::expected<void, ThreadStoreError> ThreadStore::replaceLists(const ThreadSnapshot& snapshot) {
    const auto persisted = persist([&](SqliteConnection& connection) {
        return snapshot.save(ThreadSnapshot{m_threads, m_tags}, connection);
    });
    if (persisted) {
        publish(snapshot);
    }
    return persisted;
}

std::expected<void, ThreadStoreError> ThreadStore::replaceThread(qsizetype index, const WorkThread& thread,
                                                                 const QList<WorkTag>& tags) {
    // The snapshot made for the save is let go before the list changes, so that no step of the history
    // shares the list and it changes in place, at the cost of the one thread.
    const auto persisted = persist([&](SqliteConnection& connection) {
        return ThreadSnapshot{m_threads, m_tags}.saveThreadChange(index, thread, tags, connection);
    });
    if (!persisted) {
        return persisted;
    }
    m_savedWhileLoading = m_savedWhileLoading || isLoadingRest();
    const bool threadDiffers = !(m_threads[index] == thread);
    m_snoozeEnds.replace(m_threads[index], thread);
    m_threads.replace(index, thread);
    if (threadDiffers) {
        Q_EMIT threadsChanged();
    }
    publishTags(tags);
    return {};
}

std::expected<void, ThreadStoreError> ThreadStore::persist(const Save& save) {
    if (!m_database) {
        return std::unexpected(Kind::storeUnavailable);
    }
    auto saved = inWriteTransaction(*m_database, save);
    if (!saved) {
        qCWarning(logs::database).noquote()
            << QStringLiteral("The threads could not be saved:") << saved.error().message;
        return std::unexpected(ThreadStoreError::persistenceFailed(saved.error().message));
    }
    return {};
}

void ThreadStore::publish(const ThreadSnapshot& snapshot) {
    const bool threadsDiffer = !(m_threads == snapshot.threads);
    m_threads = snapshot.threads;
    if (threadsDiffer) {
        m_snoozeEnds = ThreadSnoozeEnds(m_threads);
        Q_EMIT threadsChanged();
    }
    publishTags(snapshot.tags);
}

void ThreadStore::publishTags(const QList<WorkTag>& tags) {
    const bool tagsDiffer = m_tags != tags;
    m_tags = tags;
    if (tagsDiffer) {
        Q_EMIT tagsChanged();
    }
}

void ThreadStore::record(HistoryEntry entry) {
    m_undoHistory.append(std::move(entry));
    if (m_undoHistory.size() > historyLimit) {
        m_undoHistory.removeFirst();
    }
    m_redoHistory.clear();
    Q_EMIT historyChanged();
}

void ThreadStore::setLoadError(const QString& description) {
    if (m_loadError == description) {
        return;
    }
    m_loadError = description;
    qCWarning(logs::store).noquote() << QStringLiteral("The threads could not be loaded:") << description;
    Q_EMIT loadErrorChanged();
}

QString ThreadStore::actionName(const QString& verb, qsizetype index) const {
    const QString title = index >= 0 ? m_threads[index].displayTitle() : QStringLiteral("Thread");
    return verb + QStringLiteral(" ‘") + title + QStringLiteral("’");
}

} // namespace vorla
