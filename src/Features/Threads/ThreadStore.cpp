#include "Features/Threads/ThreadStore.h"

#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadMatching.h"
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
                         const QList<WorkTag>& tags, const Calendar& calendar, QObject* parent)
    : QObject(parent)
    , m_openDatabase(openDatabase)
    , m_seed{threads, tags}
    , m_calendar(calendar)
    , m_searchCache(std::make_unique<ThreadSearchCache>()) {
    load();
}

ThreadStore::ThreadStore(const std::optional<QString>& filePath, const ThreadList& threads,
                         const QList<WorkTag>& tags, const Calendar& calendar, QObject* parent)
    : ThreadStore([filePath] { return ThreadDatabase::open(filePath); }, threads, tags, calendar, parent) {}

ThreadStore::~ThreadStore() = default;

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
    auto loaded = inWriteTransaction(
        **database, [&](SqliteConnection& connection) -> std::expected<ThreadSnapshot, LoadFailure> {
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
    m_openDatabase = nullptr;
    m_seed = {};
    if (m_loadError) {
        m_loadError.reset();
        Q_EMIT loadErrorChanged();
    }
    publish(*loaded);
    // The overlay's first keystroke should find the search ready.
    m_searchCache->prepareAll(m_threads, m_tags);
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

QList<ListedThread> ThreadStore::matches(const ThreadQuery& query) const {
    return listThreads(m_threads, m_tags, query, m_searchCache.get());
}

ThreadListCounts ThreadStore::listCounts(Date now, const Calendar& calendar) const {
    return countThreads(m_threads, m_tags, now, calendar, m_searchCache.get());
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
    const qsizetype index = indexOf(id);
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
