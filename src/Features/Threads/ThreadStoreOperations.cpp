/*
 * Carries out the changes of threads and tags, and looks up the tags of a thread. A change of one
 * thread goes through mutateThread(), a change of the thread list or of a tag itself through
 * mutate(); both take a lambda that edits what it is handed and returns an error to refuse.
 * Because the lambda edits copies, it may refuse halfway without leaving a trace in the store.
 * Threads refer to tags by id, and typed names are turned into ids on the way in. Each update in a
 * timeline remembers the places it replaced, which is what editing or deleting it later puts back.
 */
#include "Features/Threads/TagInput.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace vorla {

namespace {

using Kind = ThreadStoreError::Kind;

// The status as it is saved.
std::expected<QString, ThreadStoreError> requiredStatus(const QString& text) {
    // NULs go before the blank test, so the text that is judged is the very text that is saved.
    QString status = unicode::withoutNul(text);
    if (unicode::isBlank(status)) {
        return std::unexpected(Kind::invalidStatus);
    }
    return status;
}

// The position of the first tag with this id, or -1, which callers must test before they index the
// list.
qsizetype tagIndex(const QUuid& id, const QList<WorkTag>& tags) {
    const auto found =
        std::find_if(tags.cbegin(), tags.cend(), [&](const WorkTag& tag) { return tag.id == id; });
    return found == tags.cend() ? -1 : std::distance(tags.cbegin(), found);
}

// Keeps the first occurrence of each id and the order, so [a, b, a] becomes [a, b]. The search
// through the result is linear, which suits the few tags of a thread but not a long list.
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
        // Names are compared exactly, so they must arrive in the form in which tags are stored. A
        // name given twice finds the tag its first occurrence appended: one tag is created, but
        // its id is returned twice, which is why callers pass the result through unique().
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

// Appends the additions whose contentKey() is not yet known, in their order. The existing
// references are kept whole, even when two of them share a key; among additions with the same key
// the first one wins.
QList<ThreadReference> addingUniqueReferences(const QList<ThreadReference>& additions,
                                              QList<ThreadReference> existing) {
    QSet<QString> known;
    known.reserve(existing.size() + additions.size());
    for (const ThreadReference& place : existing) {
        known.insert(place.contentKey());
    }
    for (const ThreadReference& addition : additions) {
        const QString key = addition.contentKey();
        if (!known.contains(key)) {
            known.insert(key);
            existing.append(addition);
        }
    }
    return existing;
}

// A typed title: its hashtags add tags to the thread, the rest becomes the title.
void applyTitle(WorkThread& thread, const QString& typedTitle, QList<WorkTag>& tags) {
    const TagInput parsed = TagInput::parse(unicode::withoutNul(typedTitle));
    // The title is replaced whatever the parse left of it, while tags are only added: a hashtag
    // missing from the new title takes no tag off the thread.
    thread.title = unicode::collapseWhiteSpace(parsed.title);
    if (!parsed.tagNames.isEmpty()) {
        thread.tagIDs = unique(thread.tagIDs + tagIDsForNames(parsed.tagNames, tags));
    }
}

// The status step that update and resolve share: a Places change is recorded with the update that made it.
std::expected<void, ThreadStoreError> recordStatus(WorkThread& thread, const QString& text, ThreadTurn turn,
                                                   const std::optional<QList<ThreadReference>>& references,
                                                   Date now) {
    // Stays empty unless the places really differ, and an empty value marks an update that left
    // them alone. With places [A, B] and references [A], it becomes [A, B] and the thread is left
    // with [A]. It has to be taken before the assignment below overwrites the old list.
    std::optional<QList<ThreadReference>> previousPlaces;
    if (references && *references != thread.references) {
        previousPlaces = thread.references;
    }
    QString status = unicode::withoutNul(text);
    // A change of places alone is worth an update, so it gets a stock text. A blank text without
    // such a change stays blank and is refused by requiredStatus().
    if (unicode::isBlank(status) && previousPlaces) {
        status = QStringLiteral("Updated places.");
    }
    const auto required = requiredStatus(status);
    if (!required) {
        return std::unexpected(required.error());
    }
    if (references) {
        thread.references = *references;
    }
    thread.timeline.append(
        ThreadEvent{ThreadEvent::Update{QUuid::createUuid(), now, *required, turn, previousPlaces}});
    return {};
}

// The position of the first event with this id, which must be an update.
std::expected<qsizetype, ThreadStoreError> updateIndex(const WorkThread& thread, const QUuid& eventID) {
    const auto& timeline = thread.timeline;
    const auto found = std::find_if(timeline.cbegin(), timeline.cend(),
                                    [&](const ThreadEvent& event) { return event.id() == eventID; });
    // A resolution is reported like a missing event. Callers rely on this when they dereference
    // event.update() without a check of their own.
    if (found == timeline.cend() || found->isResolution()) {
        return std::unexpected(Kind::statusNotFound);
    }
    return std::distance(timeline.cbegin(), found);
}

} // namespace

QList<WorkTag> ThreadStore::tags(const QUuid& threadID) const {
    const qsizetype position = indexOf(threadID);
    if (position < 0) {
        return {};
    }
    // One walk over the tags, however many of them the thread carries.
    const QList<QUuid>& tagIDs = m_threads[position].tagIDs;
    // Maps each tag id to its place in the thread's order. With tagIDs [b, a] and store tags [a,
    // b], b gets slot 0 and a slot 1, so the walk over the store's order still yields [b, a]. An
    // id listed twice keeps its first slot.
    QHash<QUuid, qsizetype> slots;
    slots.reserve(tagIDs.size());
    for (qsizetype slot = 0; slot < tagIDs.size(); ++slot) {
        if (!slots.contains(tagIDs[slot])) {
            slots.insert(tagIDs[slot], slot);
        }
    }
    // A slot stays empty when no tag of the store has its id, or when the id repeats an earlier
    // one; empty slots are left out of the result. Were two tags to share an id, the first would
    // be kept.
    QList<std::optional<WorkTag>> carried(tagIDs.size());
    for (const WorkTag& tag : m_tags) {
        if (const auto slot = slots.constFind(tag.id); slot != slots.cend() && !carried[*slot]) {
            carried[*slot] = tag;
        }
    }
    QList<WorkTag> result;
    for (const std::optional<WorkTag>& tag : carried) {
        if (tag) {
            result.append(*tag);
        }
    }
    return result;
}

std::expected<QUuid, ThreadStoreError>
ThreadStore::create(const QString& title, const QString& status, ThreadTurn turn,
                    const std::optional<ThreadReminder>& reminder, const QList<QUuid>& tagIDs,
                    const QList<ThreadReference>& references, Date now) {
    const TagInput parsed = TagInput::parse(unicode::withoutNul(title));
    // Checked before anything is built, so a blank status is reported ahead of an unknown tag.
    auto text = requiredStatus(status);
    if (!text) {
        return std::unexpected(text.error());
    }
    WorkThread thread;
    thread.id = QUuid::createUuid();
    thread.title = unicode::collapseWhiteSpace(parsed.title);
    thread.reminder = reminder;
    thread.references = addingUniqueReferences(references, {});
    // A thread created with places records an empty list as the former places, so reverting its
    // first update empties them. Without places the value is absent, and there is nothing to
    // revert.
    const auto previousPlaces = references.isEmpty() ? std::nullopt : std::optional(QList<ThreadReference>());
    thread.timeline.append(
        ThreadEvent{ThreadEvent::Update{QUuid::createUuid(), now, *text, turn, previousPlaces}});
    const QString name = QStringLiteral("Create ‘") + thread.displayTitle() + QStringLiteral("’");

    auto created =
        mutate(name, [&](ThreadList& threads, QList<WorkTag>& tags) -> std::expected<void, ThreadStoreError> {
            // Given ids must exist, whereas hashtags in the title may create tags. All ids are
            // checked before the first tag is created.
            for (const QUuid& tagID : tagIDs) {
                if (tagIndex(tagID, tags) < 0) {
                    return std::unexpected(Kind::tagNotFound);
                }
            }
            // Completes the thread declared outside the lambda, since hashtag ids are known only
            // once the tag list is at hand. The given tags come first, then those from the title;
            // a tag named both ways is kept once.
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
        // An update reopens a resolved thread. This is asked before recordStatus() appends to the
        // timeline, because the timeline is where resolve() marks the thread as resolved.
        // Reopening drops any snooze, but a reminder only if it is overdue at `now`; one still to
        // come survives.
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
            // With a blank text and unchanged places, only the resolution is recorded. Otherwise
            // an update comes first: a blank text with changed places gives "Updated places."
            // followed by the resolution, both stamped with the same `now`.
            if (!unicode::isBlank(unicode::withoutNul(text)) ||
                (references && *references != thread.references)) {
                if (auto recorded = recordStatus(thread, text, turn, references, now); !recorded) {
                    return recorded;
                }
            }
            // Appended last, so that the resolution follows the status given with it and stays the
            // end of the timeline.
            thread.timeline.append(ThreadEvent{ThreadEvent::Resolved{QUuid::createUuid(), now}});
            return {};
        });
}

std::expected<void, ThreadStoreError> ThreadStore::setSnooze(const QUuid& id,
                                                             const std::optional<Date>& until) {
    // Setting and removing share one path; only the action name, which undo and redo show, tells
    // them apart.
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
                            // Replaces the reminder as a whole; no value removes it.
                            thread.reminder = reminder;
                            return {};
                        });
}

std::expected<void, ThreadStoreError> ThreadStore::deleteThread(const QUuid& id) {
    // The thread is looked up in the whole list, which a change of the lists waits for.
    finishLoading();
    // Taken after the wait, so that the position holds for the list the lambda edits. An unknown
    // thread gives -1, which still yields an action name and is then refused inside the change.
    const qsizetype index = indexOf(id);
    return mutate(actionName(QStringLiteral("Delete"), index),
                  [&](ThreadList& threads, QList<WorkTag>& tags) -> std::expected<void, ThreadStoreError> {
                      if (index < 0) {
                          return std::unexpected(Kind::threadNotFound);
                      }
                      // Starts with the tags of the deleted thread and strikes out each one
                      // another thread carries. If it had a and b and another thread has a, only b
                      // is deleted. Tags that were already without a thread are not touched. The
                      // ids must be copied before removeAt() takes the thread away.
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
            // Hashtags in the new name add tags, as in update(), but nothing is written to the
            // timeline.
            applyTitle(thread, title, tags);
            return {};
        });
}

std::expected<void, ThreadStoreError> ThreadStore::editStatus(const QUuid& id, const QUuid& eventID,
                                                              const QString& text, ThreadTurn turn,
                                                              bool revertPlaces) {
    // The text is judged before the thread is looked up, so a blank one is reported as such even
    // when the thread or event is gone.
    const auto required = requiredStatus(text);
    if (!required) {
        return std::unexpected(required.error());
    }
    return mutateThread(QStringLiteral("Edit Status in"), id,
                        [&](WorkThread& thread, QList<WorkTag>&) -> std::expected<void, ThreadStoreError> {
                            const auto eventIndex = updateIndex(thread, eventID);
                            if (!eventIndex) {
                                return std::unexpected(eventIndex.error());
                            }
                            const ThreadEvent& event = thread.timeline.at(*eventIndex);
                            // A copy, because `event` refers into the timeline and the assignment
                            // at the end replaces that very element while the old values are still
                            // being read.
                            const ThreadEvent::Update edited = *event.update();
                            // Only a real change of the turn needs permission; the text of an
                            // older status can be edited as long as its turn stays the same.
                            if (turn != edited.turn && !thread.canChangeResponsibility(event)) {
                                return std::unexpected(Kind::responsibilityChangeNotAllowed);
                            }
                            if (revertPlaces) {
                                // Only the last event of the timeline qualifies: with three events
                                // that is index 2. Putting back the places from before an earlier
                                // update would also discard what later updates did to them.
                                if (*eventIndex != thread.timeline.size() - 1 || !edited.previousPlaces) {
                                    return std::unexpected(Kind::placesReversionNotAllowed);
                                }
                                thread.references = *edited.previousPlaces;
                            }
                            // Identity and time stay, so the edited status keeps its position in
                            // the history. After a revert the former places are cleared, since the
                            // update no longer changes any and must not be reverted twice.
                            thread.timeline[*eventIndex] = ThreadEvent{
                                ThreadEvent::Update{edited.id, edited.timestamp, *required, turn,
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
                            // Deleting an update also takes back its change of places. This must
                            // come before removeLast(), as both `event` and `previousPlaces` refer
                            // into the element being removed.
                            if (const auto& previousPlaces = event.update()->previousPlaces) {
                                thread.references = *previousPlaces;
                            }
                            // Removes the last event without using the index, which holds because
                            // canDeleteStatus() lets only the latest status through.
                            thread.timeline.removeLast();
                            return {};
                        });
}

std::expected<void, ThreadStoreError> ThreadStore::removeTag(const QUuid& id, const QUuid& tagID) {
    return mutateThread(QStringLiteral("Remove Tag from"), id,
                        [&](WorkThread& thread, QList<WorkTag>&) -> std::expected<void, ThreadStoreError> {
                            // The tag itself stays in the store even if this was its last thread,
                            // unlike in deleteThread(). A tag the thread does not carry is no
                            // error.
                            thread.tagIDs.removeAll(tagID);
                            return {};
                        });
}

std::expected<void, ThreadStoreError> ThreadStore::addTags(const QUuid& id, const QStringList& names) {
    QStringList normalizedNames;
    normalizedNames.reserve(names.size());
    // All names are normalized before the change starts, so a single invalid one refuses the whole
    // call and adds none. Normalizing also makes the exact comparison in tagIDsForNames() find
    // tags that exist already.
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
                      // `into` survives with its own name, and `id` disappears. Both must exist,
                      // or threads would end up with an id that belongs to no tag.
                      if (merged < 0 || tagIndex(into, tags) < 0) {
                          return std::unexpected(Kind::tagNotFound);
                      }
                      // Merging a tag into itself has to stop here: the replacement below would
                      // change nothing, but the removal at the end would delete a tag that threads
                      // still carry.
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
                          // The surviving tag takes the place of the merged one, and unique()
                          // drops the repeat when the thread had both: [x, id, into] becomes [x,
                          // into, into] and then [x, into].
                          std::replace(ids.begin(), ids.end(), id, into);
                          ids = unique(ids);
                      }
                      // The position found at the start is still right, as the tag list has not
                      // changed since.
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
                      // The tag itself is left out of the comparison, so renaming it to the name
                      // it already has succeeds. A name held by another tag is refused because
                      // tagIDsForNames() takes the first match, and a second tag of that name
                      // could not be reached by typing it.
                      const bool taken = std::any_of(tags.cbegin(), tags.cend(), [&](const WorkTag& tag) {
                          return tag.id != id && tag.name == *normalized;
                      });
                      if (taken) {
                          return std::unexpected(Kind::duplicateTagName);
                      }
                      // Threads hold the id and not the name, so none of them has to change.
                      tags[index].name = *normalized;
                      return {};
                  });
}

} // namespace vorla
