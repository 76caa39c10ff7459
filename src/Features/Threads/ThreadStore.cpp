#include "Features/Threads/ThreadStore.h"

#include "Features/Threads/TagInput.h"
#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadMatching.h"
#include "Features/Threads/ThreadSearchCache.h"
#include "Foundation/Sqlite/SqliteTransaction.h"
#include "Foundation/Unicode.h"

#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

namespace vorla {

namespace {

// Enough to walk back through a working session, few enough that the shared snapshots stay small.
constexpr qsizetype historyLimit = 100;

using Kind = ThreadStoreError::Kind;

// Why loading stopped: a database failure or an invalid snapshot, kept as the text the user sees.
struct LoadFailure {
    QString description;

    LoadFailure(const SqliteError& error)
        : description(error.message) {}
    LoadFailure(const ThreadStoreError& error)
        : description(error.errorDescription()) {}
};

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

bool isWhiteSpaceNormalised(const QString& text) {
    return unicode::collapseWhiteSpace(text) == text;
}

template <class Item> bool insertNew(QSet<Item>& seen, const Item& item) {
    const qsizetype before = seen.size();
    seen.insert(item);
    return seen.size() != before;
}

std::expected<QString, ThreadStoreError> requiredStatus(const QString& text) {
    if (isBlank(text)) {
        return std::unexpected(Kind::invalidStatus);
    }
    return text;
}

qsizetype tagIndex(const QUuid& id, const QList<WorkTag>& tags) {
    const auto found =
        std::find_if(tags.cbegin(), tags.cend(), [&](const WorkTag& tag) { return tag.id == id; });
    return found == tags.cend() ? -1 : std::distance(tags.cbegin(), found);
}

QList<QUuid> unique(const QList<QUuid>& ids) {
    QList<QUuid> result;
    result.reserve(ids.size());
    for (const QUuid& id : ids) {
        if (!result.contains(id)) {
            result.append(id);
        }
    }
    return result;
}

// The ids of the named tags, creating the missing ones at the end of the tag list.
QList<QUuid> tagIDsForNames(const QStringList& names, QList<WorkTag>& tags) {
    QList<QUuid> ids;
    ids.reserve(names.size());
    for (const QString& name : names) {
        const auto found =
            std::find_if(tags.cbegin(), tags.cend(), [&](const WorkTag& tag) { return tag.name == name; });
        if (found != tags.cend()) {
            ids.append(found->id);
        } else {
            tags.append(WorkTag{QUuid::createUuid(), name});
            ids.append(tags.constLast().id);
        }
    }
    return ids;
}

QList<ThreadReference> addingUniqueReferences(const QList<ThreadReference>& additions,
                                              QList<ThreadReference> existing) {
    for (const ThreadReference& addition : additions) {
        const bool known = std::any_of(existing.cbegin(), existing.cend(), [&](const ThreadReference& place) {
            return place.hasSameContent(addition);
        });
        if (!known) {
            existing.append(addition);
        }
    }
    return existing;
}

// A typed title: its hashtags add tags to the thread, the rest becomes the title.
void applyTitle(WorkThread& thread, const QString& typedTitle, QList<WorkTag>& tags) {
    const TagInput parsed = TagInput::parse(typedTitle);
    thread.title = unicode::collapseWhiteSpace(parsed.title);
    if (!parsed.tagNames.isEmpty()) {
        thread.tagIDs = unique(thread.tagIDs + tagIDsForNames(parsed.tagNames, tags));
    }
}

// The status step that update and resolve share: a Places change is recorded with the update that made it.
std::expected<void, ThreadStoreError> recordStatus(WorkThread& thread, const QString& text, ThreadTurn turn,
                                                   const std::optional<QList<ThreadReference>>& references,
                                                   Date now) {
    std::optional<QList<ThreadReference>> previousPlaces;
    if (references && *references != thread.references) {
        previousPlaces = thread.references;
    }
    QString status = text;
    if (isBlank(status) && previousPlaces) {
        status = QStringLiteral("Updated places.");
    }
    if (auto required = requiredStatus(status); !required) {
        return std::unexpected(required.error());
    }
    if (references) {
        thread.references = *references;
    }
    thread.timeline.append(
        ThreadEvent{ThreadEvent::Update{QUuid::createUuid(), now, status, turn, previousPlaces}});
    return {};
}

// The position of the first event with this id, which must be an update.
std::expected<qsizetype, ThreadStoreError> updateIndex(const WorkThread& thread, const QUuid& eventID) {
    const auto& timeline = thread.timeline;
    const auto found = std::find_if(timeline.cbegin(), timeline.cend(),
                                    [&](const ThreadEvent& event) { return event.id() == eventID; });
    if (found == timeline.cend() || found->isResolution()) {
        return std::unexpected(Kind::statusNotFound);
    }
    return std::distance(timeline.cbegin(), found);
}

} // namespace

QString ThreadStore::defaultFilePath(const QString& applicationIdentifier) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
           applicationIdentifier + QStringLiteral("/threads.sqlite");
}

ThreadStore::ThreadStore(const DatabaseOpener& openDatabase, const ThreadList& threads,
                         const QList<WorkTag>& tags, const Calendar& calendar, QObject* parent)
    : QObject(parent)
    , m_calendar(calendar)
    , m_searchCache(std::make_unique<ThreadSearchCache>()) {
    load(openDatabase, ThreadSnapshot{threads, tags});
}

ThreadStore::ThreadStore(const std::optional<QString>& filePath, const ThreadList& threads,
                         const QList<WorkTag>& tags, const Calendar& calendar, QObject* parent)
    : ThreadStore([filePath] { return ThreadDatabase::open(filePath); }, threads, tags, calendar, parent) {}

ThreadStore::~ThreadStore() = default;

void ThreadStore::load(const DatabaseOpener& openDatabase, const ThreadSnapshot& seed) {
    auto database = openDatabase();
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
            if (!isValid(snapshot)) {
                return std::unexpected(ThreadStoreError(Kind::storeUnavailable));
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
    publish(*loaded);
}

bool ThreadStore::isValid(const ThreadSnapshot& snapshot) {
    QSet<QUuid> tagIDs;
    QSet<QString> tagNames;
    for (const WorkTag& tag : snapshot.tags) {
        if (!insertNew(tagIDs, tag.id) || !insertNew(tagNames, tag.name) ||
            TagInput::normalizedName(tag.name) != tag.name) {
            return false;
        }
    }
    QSet<QUuid> threadIDs;
    QSet<QUuid> placeIDs;
    QSet<QUuid> eventIDs;
    for (const WorkThread& thread : snapshot.threads) {
        QSet<QUuid> threadTagIDs;
        for (const QUuid& tagID : thread.tagIDs) {
            if (!insertNew(threadTagIDs, tagID) || !tagIDs.contains(tagID)) {
                return false;
            }
        }
        if (!insertNew(threadIDs, thread.id) || !isWhiteSpaceNormalised(thread.title)) {
            return false;
        }
        for (const ThreadReference& place : thread.references) {
            if (!insertNew(placeIDs, place.id) || !isWhiteSpaceNormalised(place.label) ||
                (place.label.isEmpty() && isBlank(place.value.value_or(QString())))) {
                return false;
            }
        }
        if (thread.timeline.isEmpty() || thread.timeline.first().isResolution()) {
            return false;
        }
        bool afterResolution = false;
        for (const ThreadEvent& event : thread.timeline) {
            if (!insertNew(eventIDs, event.id())) {
                return false;
            }
            if (const ThreadEvent::Update* update = event.update();
                update != nullptr && isBlank(update->text)) {
                return false;
            }
            if (event.isResolution() && afterResolution) {
                return false;
            }
            afterResolution = event.isResolution();
        }
    }
    return true;
}

std::optional<QString> ThreadStore::undoActionName() const {
    return m_undoHistory.isEmpty() ? std::nullopt : std::optional(m_undoHistory.constLast().actionName);
}

std::optional<QString> ThreadStore::redoActionName() const {
    return m_redoHistory.isEmpty() ? std::nullopt : std::optional(m_redoHistory.constLast().actionName);
}

bool ThreadStore::undoRemovesThread(const QUuid& id) const {
    if (m_undoHistory.isEmpty()) {
        return false;
    }
    const HistoryEntry& entry = m_undoHistory.constLast();
    return entry.after.threads.contains(id) && !entry.before.threads.contains(id);
}

bool ThreadStore::redoRemovesThread(const QUuid& id) const {
    if (m_redoHistory.isEmpty()) {
        return false;
    }
    const HistoryEntry& entry = m_redoHistory.constLast();
    return entry.before.threads.contains(id) && !entry.after.threads.contains(id);
}

std::optional<WorkThread> ThreadStore::thread(const QUuid& id) const {
    const WorkThread* found = m_threads.find(id);
    return found == nullptr ? std::nullopt : std::optional(*found);
}

QList<ThreadMatch> ThreadStore::matches(const QString& query, const QList<QUuid>& tagIDs, bool resolvedOnly,
                                        bool snoozedOnly, Date now, const Calendar& calendar) const {
    return matchThreads(m_threads, m_tags, query, tagIDs, resolvedOnly, snoozedOnly, now, calendar,
                        m_searchCache.get());
}

QList<WorkTag> ThreadStore::tags(const QUuid& threadID) const {
    const WorkThread* found = m_threads.find(threadID);
    if (found == nullptr) {
        return {};
    }
    QList<WorkTag> result;
    for (const QUuid& tagID : found->tagIDs) {
        if (const qsizetype index = tagIndex(tagID, m_tags); index >= 0) {
            result.append(m_tags[index]);
        }
    }
    return result;
}

std::expected<QUuid, ThreadStoreError>
ThreadStore::create(const QString& title, const QString& status, ThreadTurn turn,
                    const std::optional<ThreadReminder>& reminder, const QList<QUuid>& tagIDs,
                    const QList<ThreadReference>& references, Date now) {
    const TagInput parsed = TagInput::parse(title);
    auto text = requiredStatus(status);
    if (!text) {
        return std::unexpected(text.error());
    }
    WorkThread thread;
    thread.id = QUuid::createUuid();
    thread.title = unicode::collapseWhiteSpace(parsed.title);
    thread.reminder = reminder;
    thread.references = addingUniqueReferences(references, {});
    const auto previousPlaces = references.isEmpty() ? std::nullopt : std::optional(QList<ThreadReference>());
    thread.timeline.append(
        ThreadEvent{ThreadEvent::Update{QUuid::createUuid(), now, *text, turn, previousPlaces}});
    const QString name = QStringLiteral("Create ‘") + thread.displayTitle() + QStringLiteral("’");

    auto created =
        mutate(name, [&](ThreadList& threads, QList<WorkTag>& tags) -> std::expected<void, ThreadStoreError> {
            for (const QUuid& tagID : tagIDs) {
                if (tagIndex(tagID, tags) < 0) {
                    return std::unexpected(Kind::tagNotFound);
                }
            }
            thread.tagIDs = unique(tagIDs + tagIDsForNames(parsed.tagNames, tags));
            threads.append(thread);
            return {};
        });
    if (!created) {
        return std::unexpected(created.error());
    }
    return thread.id;
}

std::expected<void, ThreadStoreError>
ThreadStore::update(const QUuid& id, const QString& text, ThreadTurn turn,
                    const std::optional<QString>& title,
                    const std::optional<QList<ThreadReference>>& references, Date now) {
    return mutateThread(QStringLiteral("Update"), id, [&](WorkThread& thread, QList<WorkTag>& tags) {
        if (title) {
            applyTitle(thread, *title, tags);
        }
        if (thread.isResolved()) {
            if (thread.reminder && thread.reminder->isOverdue(now, m_calendar)) {
                thread.reminder.reset();
            }
            thread.snoozedUntil.reset();
        }
        return recordStatus(thread, text, turn, references, now);
    });
}

std::expected<void, ThreadStoreError>
ThreadStore::resolve(const QUuid& id, const QString& text, ThreadTurn turn,
                     const std::optional<QString>& title,
                     const std::optional<QList<ThreadReference>>& references, Date now) {
    return mutateThread(
        QStringLiteral("Resolve"), id,
        [&](WorkThread& thread, QList<WorkTag>& tags) -> std::expected<void, ThreadStoreError> {
            if (title) {
                applyTitle(thread, *title, tags);
            }
            if (thread.isResolved()) {
                return std::unexpected(Kind::threadAlreadyResolved);
            }
            if (!isBlank(text) || (references && *references != thread.references)) {
                if (auto recorded = recordStatus(thread, text, turn, references, now); !recorded) {
                    return recorded;
                }
            }
            thread.timeline.append(ThreadEvent{ThreadEvent::Resolved{QUuid::createUuid(), now}});
            return {};
        });
}

std::expected<void, ThreadStoreError> ThreadStore::setSnooze(const QUuid& id,
                                                             const std::optional<Date>& until) {
    const QString verb = until ? QStringLiteral("Snooze") : QStringLiteral("Remove Snooze from");
    return mutateThread(verb, id,
                        [&](WorkThread& thread, QList<WorkTag>&) -> std::expected<void, ThreadStoreError> {
                            thread.snoozedUntil = until;
                            return {};
                        });
}

std::expected<void, ThreadStoreError>
ThreadStore::setReminder(const QUuid& id, const std::optional<ThreadReminder>& reminder) {
    const QString verb =
        reminder ? QStringLiteral("Set Reminder for") : QStringLiteral("Remove Reminder from");
    return mutateThread(verb, id,
                        [&](WorkThread& thread, QList<WorkTag>&) -> std::expected<void, ThreadStoreError> {
                            thread.reminder = reminder;
                            return {};
                        });
}

std::expected<void, ThreadStoreError> ThreadStore::deleteThread(const QUuid& id) {
    const qsizetype index = m_threads.indexOf(id);
    return mutate(actionName(QStringLiteral("Delete"), index),
                  [&](ThreadList& threads, QList<WorkTag>& tags) -> std::expected<void, ThreadStoreError> {
                      if (index < 0) {
                          return std::unexpected(Kind::threadNotFound);
                      }
                      QSet<QUuid> unused(threads[index].tagIDs.cbegin(), threads[index].tagIDs.cend());
                      threads.removeAt(index);
                      for (auto thread = threads.begin(); !unused.isEmpty() && thread != threads.end();
                           ++thread) {
                          for (const QUuid& tagID : thread->tagIDs) {
                              unused.remove(tagID);
                          }
                      }
                      if (!unused.isEmpty()) {
                          tags.removeIf([&](const WorkTag& tag) { return unused.contains(tag.id); });
                      }
                      return {};
                  });
}

std::expected<void, ThreadStoreError> ThreadStore::rename(const QUuid& id, const QString& title) {
    return mutateThread(
        QStringLiteral("Rename"), id,
        [&](WorkThread& thread, QList<WorkTag>& tags) -> std::expected<void, ThreadStoreError> {
            applyTitle(thread, title, tags);
            return {};
        });
}

std::expected<void, ThreadStoreError> ThreadStore::editStatus(const QUuid& id, const QUuid& eventID,
                                                              const QString& text, ThreadTurn turn,
                                                              bool revertPlaces) {
    if (auto required = requiredStatus(text); !required) {
        return std::unexpected(required.error());
    }
    return mutateThread(QStringLiteral("Edit Status in"), id,
                        [&](WorkThread& thread, QList<WorkTag>&) -> std::expected<void, ThreadStoreError> {
                            const auto eventIndex = updateIndex(thread, eventID);
                            if (!eventIndex) {
                                return std::unexpected(eventIndex.error());
                            }
                            const ThreadEvent& event = thread.timeline.at(*eventIndex);
                            const ThreadEvent::Update edited = *event.update();
                            if (turn != edited.turn && !thread.canChangeResponsibility(event)) {
                                return std::unexpected(Kind::responsibilityChangeNotAllowed);
                            }
                            if (revertPlaces) {
                                if (*eventIndex != thread.timeline.size() - 1 || !edited.previousPlaces) {
                                    return std::unexpected(Kind::placesReversionNotAllowed);
                                }
                                thread.references = *edited.previousPlaces;
                            }
                            thread.timeline[*eventIndex] = ThreadEvent{
                                ThreadEvent::Update{edited.id, edited.timestamp, text, turn,
                                                    revertPlaces ? std::nullopt : edited.previousPlaces}};
                            return {};
                        });
}

std::expected<void, ThreadStoreError> ThreadStore::deleteLatestStatus(const QUuid& id, const QUuid& eventID) {
    return mutateThread(QStringLiteral("Delete Status from"), id,
                        [&](WorkThread& thread, QList<WorkTag>&) -> std::expected<void, ThreadStoreError> {
                            const auto eventIndex = updateIndex(thread, eventID);
                            if (!eventIndex) {
                                return std::unexpected(eventIndex.error());
                            }
                            const ThreadEvent& event = thread.timeline.at(*eventIndex);
                            if (!thread.canDeleteStatus(event)) {
                                return std::unexpected(Kind::statusDeletionNotAllowed);
                            }
                            if (const auto& previousPlaces = event.update()->previousPlaces) {
                                thread.references = *previousPlaces;
                            }
                            thread.timeline.removeLast();
                            return {};
                        });
}

std::expected<void, ThreadStoreError> ThreadStore::removeTag(const QUuid& id, const QUuid& tagID) {
    return mutateThread(QStringLiteral("Remove Tag from"), id,
                        [&](WorkThread& thread, QList<WorkTag>&) -> std::expected<void, ThreadStoreError> {
                            thread.tagIDs.removeAll(tagID);
                            return {};
                        });
}

std::expected<void, ThreadStoreError> ThreadStore::addTags(const QUuid& id, const QStringList& names) {
    QStringList normalizedNames;
    normalizedNames.reserve(names.size());
    for (const QString& name : names) {
        const std::optional<QString> normalized = TagInput::normalizedName(name);
        if (!normalized) {
            return std::unexpected(Kind::invalidTagName);
        }
        normalizedNames.append(*normalized);
    }
    return mutateThread(
        QStringLiteral("Add Tags to"), id,
        [&](WorkThread& thread, QList<WorkTag>& tags) -> std::expected<void, ThreadStoreError> {
            if (!normalizedNames.isEmpty()) {
                thread.tagIDs = unique(thread.tagIDs + tagIDsForNames(normalizedNames, tags));
            }
            return {};
        });
}

std::expected<void, ThreadStoreError> ThreadStore::mergeTag(const QUuid& id, const QUuid& into) {
    return mutate(QStringLiteral("Merge Tags"),
                  [&](ThreadList& threads, QList<WorkTag>& tags) -> std::expected<void, ThreadStoreError> {
                      const qsizetype merged = tagIndex(id, tags);
                      if (merged < 0 || tagIndex(into, tags) < 0) {
                          return std::unexpected(Kind::tagNotFound);
                      }
                      if (id == into) {
                          return {};
                      }
                      // Found first, changed after: changing a thread copies its chunk under the walk.
                      QList<qsizetype> carriers;
                      qsizetype index = 0;
                      for (const WorkThread& thread : std::as_const(threads)) {
                          if (thread.tagIDs.contains(id)) {
                              carriers.append(index);
                          }
                          ++index;
                      }
                      for (const qsizetype carrier : carriers) {
                          QList<QUuid>& ids = threads.mutableAt(carrier).tagIDs;
                          std::replace(ids.begin(), ids.end(), id, into);
                          ids = unique(ids);
                      }
                      tags.removeAt(merged);
                      return {};
                  });
}

std::expected<void, ThreadStoreError> ThreadStore::renameTag(const QUuid& id, const QString& name) {
    const std::optional<QString> normalized = TagInput::normalizedName(name);
    if (!normalized) {
        return std::unexpected(Kind::invalidTagName);
    }
    return mutate(QStringLiteral("Rename Tag"),
                  [&](ThreadList&, QList<WorkTag>& tags) -> std::expected<void, ThreadStoreError> {
                      const qsizetype index = tagIndex(id, tags);
                      if (index < 0) {
                          return std::unexpected(Kind::tagNotFound);
                      }
                      const bool taken = std::any_of(tags.cbegin(), tags.cend(), [&](const WorkTag& tag) {
                          return tag.id != id && tag.name == *normalized;
                      });
                      if (taken) {
                          return std::unexpected(Kind::duplicateTagName);
                      }
                      tags[index].name = *normalized;
                      return {};
                  });
}

std::expected<QString, ThreadStoreError> ThreadStore::undo() {
    if (m_loadError) {
        return std::unexpected(Kind::storeUnavailable);
    }
    if (m_undoHistory.isEmpty()) {
        return std::unexpected(Kind::nothingToUndo);
    }
    const HistoryEntry entry = m_undoHistory.constLast();
    if (auto persisted = persist(entry.before); !persisted) {
        return std::unexpected(persisted.error());
    }
    publish(entry.before);
    m_undoHistory.removeLast();
    m_redoHistory.append(entry);
    Q_EMIT historyChanged();
    return entry.actionName;
}

std::expected<QString, ThreadStoreError> ThreadStore::redo() {
    if (m_loadError) {
        return std::unexpected(Kind::storeUnavailable);
    }
    if (m_redoHistory.isEmpty()) {
        return std::unexpected(Kind::nothingToRedo);
    }
    const HistoryEntry entry = m_redoHistory.constLast();
    if (auto persisted = persist(entry.after); !persisted) {
        return std::unexpected(persisted.error());
    }
    publish(entry.after);
    m_redoHistory.removeLast();
    m_undoHistory.append(entry);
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
    if (auto persisted = persist(after); !persisted) {
        return persisted;
    }
    publish(after);
    m_undoHistory.append(HistoryEntry{before, after, actionName});
    if (m_undoHistory.size() > historyLimit) {
        m_undoHistory.removeFirst();
    }
    m_redoHistory.clear();
    Q_EMIT historyChanged();
    return {};
}

std::expected<void, ThreadStoreError> ThreadStore::mutateThread(const QString& verb, const QUuid& id,
                                                                const ThreadChange& change) {
    // One walk finds the thread for both the action name and the change: the copy the change works on
    // holds it at the same index.
    const qsizetype index = m_threads.indexOf(id);
    return mutate(actionName(verb, index),
                  [&](ThreadList& threads, QList<WorkTag>& tags) -> std::expected<void, ThreadStoreError> {
                      if (index < 0) {
                          return std::unexpected(Kind::threadNotFound);
                      }
                      return change(threads.mutableAt(index), tags);
                  });
}

std::expected<void, ThreadStoreError> ThreadStore::persist(const ThreadSnapshot& snapshot) {
    if (!m_database) {
        return std::unexpected(Kind::storeUnavailable);
    }
    const ThreadSnapshot current{m_threads, m_tags};
    auto saved = inWriteTransaction(
        *m_database, [&](SqliteConnection& connection) { return snapshot.save(current, connection); });
    if (!saved) {
        return std::unexpected(ThreadStoreError::persistenceFailed(saved.error().message));
    }
    return {};
}

void ThreadStore::publish(const ThreadSnapshot& snapshot) {
    const bool threadsDiffer = !(m_threads == snapshot.threads);
    m_threads = snapshot.threads;
    if (threadsDiffer) {
        Q_EMIT threadsChanged();
    }
    const bool tagsDiffer = m_tags != snapshot.tags;
    m_tags = snapshot.tags;
    if (tagsDiffer) {
        Q_EMIT tagsChanged();
    }
}

void ThreadStore::setLoadError(const QString& description) {
    if (m_loadError == description) {
        return;
    }
    m_loadError = description;
    Q_EMIT loadErrorChanged();
}

QString ThreadStore::actionName(const QString& verb, qsizetype index) const {
    const QString title = index >= 0 ? m_threads[index].displayTitle() : QStringLiteral("Thread");
    return verb + QStringLiteral(" ‘") + title + QStringLiteral("’");
}

} // namespace vorla
