#include "Features/Overlay/Session/Composer/ThreadComposer.h"

#include "Features/Overlay/Session/ChangedValue.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Threads/TagInput.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

namespace {

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

bool isCreating(const OverlaySession& session) {
    return session.screen().kind() == OverlayScreen::Kind::create;
}

} // namespace

ThreadComposer::ThreadComposer(OverlaySession& session)
    : m_session(session) {}

void ThreadComposer::setTitleInput(const OverlayTextInput& input) {
    if (assignChanged(m_titleInput, input)) {
        Q_EMIT changed();
        m_session.tags().resetCompletion(input.text);
    }
}

void ThreadComposer::setTitleBeforeEditing(const QString& text) {
    if (assignChanged(m_titleBeforeEditing, text)) {
        Q_EMIT changed();
    }
}

void ThreadComposer::setStatusInput(const OverlayTextInput& input) {
    if (assignChanged(m_statusInput, input)) {
        Q_EMIT changed();
    }
}

void ThreadComposer::setTurn(ThreadTurn turn) {
    if (assignChanged(m_turn, turn)) {
        Q_EMIT changed();
    }
}

void ThreadComposer::setReopening(bool reopening) {
    if (assignChanged(m_reopening, reopening)) {
        Q_EMIT changed();
    }
}

void ThreadComposer::setDraftTagNames(const QStringList& names) {
    if (assignChanged(m_draftTagNames, names)) {
        Q_EMIT changed();
    }
}

void ThreadComposer::setDraftHistory(const DraftHistory& history) {
    // The history has no equality: every assignment is a change.
    m_draftHistory = history;
    Q_EMIT draftHistoryChanged();
}

void ThreadComposer::toggleTurn() {
    if (canCompose()) {
        setTurn(m_turn == ThreadTurn::mine ? ThreadTurn::theirs : ThreadTurn::mine);
    }
}

QStringList ThreadComposer::newThreadTags() const {
    QStringList names = m_draftTagNames + TagInput::parse(m_titleInput.text).tagNames;
    names.removeDuplicates();
    std::ranges::sort(names);
    return names;
}

void ThreadComposer::toggleDraftTag(const QString& name) {
    if (!newThreadTags().contains(name)) {
        setDraftTagNames(m_draftTagNames + QStringList{name});
        return;
    }
    QStringList drafted = m_draftTagNames;
    drafted.removeAll(name);
    setDraftTagNames(drafted);
    const TagInput parsed = TagInput::parse(m_titleInput.text);
    if (parsed.tagNames.contains(name)) {
        // The title's own words first, then the hashtags that stay, in their order.
        QStringList parts{parsed.title};
        for (const QString& other : parsed.tagNames) {
            if (other != name) {
                parts.append(u'#' + other);
            }
        }
        setTitleInput(OverlayTextInput::caretAtEnd(parts.join(u' ')));
    }
}

bool ThreadComposer::canCompose() const {
    if (isCreating(m_session)) {
        return true;
    }
    const std::optional<WorkThread> open = m_session.thread();
    return open && (!open->isResolved() || m_reopening);
}

bool ThreadComposer::hasStatusDraft() const {
    const std::optional<WorkThread> open = m_session.thread();
    if (!open) {
        return false;
    }
    return m_reopening || !m_statusInput.text.isEmpty() || m_turn != open->currentTurn() ||
           m_session.places().hasPlacesChanges();
}

bool ThreadComposer::isChangingResponsibility() const {
    const std::optional<WorkThread> open = m_session.thread();
    return open && !open->isResolved() && m_turn != open->currentTurn();
}

bool ThreadComposer::canSave() const {
    // The Places and History tools hold input of their own that Return must not save past.
    if (m_session.tool() && !m_session.isShowing(OverlayTool::Panel::dateEditor) &&
        !m_session.isToolOpen(OverlayTool::Kind::tags)) {
        return false;
    }
    if (!canCompose()) {
        return false;
    }
    return !isBlank(m_statusInput.text) || (!isCreating(m_session) && m_session.places().hasPlacesChanges());
}

bool ThreadComposer::save(Date date) {
    if (!canSave()) {
        return false;
    }
    ThreadStore& store = m_session.store();
    const OverlaySessionServices& services = m_session.services();
    const QList<ThreadReference> places = m_session.places().draftReferences();
    if (isCreating(m_session)) {
        return m_session.attempt([&]() -> std::expected<void, ThreadStoreError> {
            // The store turns the hashtags of the title into the new thread's tags.
            QStringList items{m_titleInput.text};
            for (const QString& name : std::as_const(m_draftTagNames)) {
                items.append(QStringLiteral("#") + name);
            }
            const auto created =
                store.create(items.join(u' '), m_statusInput.text, m_turn, std::nullopt, {}, places, date);
            if (!created) {
                return std::unexpected(created.error());
            }
            m_session.list().select(*created);
            m_session.list().showOpenThreads();
            // Stepping back only out of an open tool would leave the filled-in new-thread screen behind, and
            // the next Return would create the thread a second time.
            m_session.setTool(std::nullopt);
            m_session.navigation().back();
            services.onSound(SoundCue::statusSaved);
            return {};
        });
    }
    const WorkThread current = *m_session.thread();
    return m_session.attempt([&]() -> std::expected<void, ThreadStoreError> {
        // The title goes along, so a pending rename is saved with the update.
        if (auto updated =
                store.update(current.id, m_statusInput.text, m_turn, m_titleInput.text, places, date);
            !updated) {
            return updated;
        }
        m_session.navigation().open(current.id, ThreadNavigation::Visits::keep);
        services.onSound(current.isResolved() ? SoundCue::threadReopened : SoundCue::statusSaved);
        return {};
    });
}

bool ThreadComposer::resolve(Date date) {
    const bool onList = m_session.screen().kind() == OverlayScreen::Kind::list;
    const std::optional<QUuid> targetID =
        onList ? m_session.list().selectedID() : m_session.screen().detailID();
    ThreadStore& store = m_session.store();
    const std::optional<WorkThread> target = targetID ? store.thread(*targetID) : std::nullopt;
    if (!target) {
        return false;
    }
    if (target->isResolved()) {
        // Nothing is stored: the next save reopens the thread with what the user types.
        if (onList) {
            m_session.navigation().open(target->id);
        }
        setReopening(true);
        setTurn(ThreadTurn::mine);
        return true;
    }
    if (onList) {
        m_session.list().takeUp(target->id);
    }
    return m_session.attempt([&]() -> std::expected<void, ThreadStoreError> {
        // On its screen, a status typed in the composer is recorded as the last update before the resolution.
        const auto resolved = onList
                                  ? store.resolve(target->id, QString(), target->currentTurn(), std::nullopt,
                                                  std::nullopt, date)
                                  : store.resolve(target->id, m_statusInput.text, m_turn, m_titleInput.text,
                                                  m_session.places().draftReferences(), date);
        if (!resolved) {
            return resolved;
        }
        m_session.navigation().finishReview(date);
        m_session.services().onSound(SoundCue::threadResolved);
        return {};
    });
}

bool ThreadComposer::setSnooze(const std::optional<Date>& until, Date date) {
    const std::optional<WorkThread> open = m_session.thread();
    if (!open || open->isResolved()) {
        return false;
    }
    if (until && *until <= date) {
        m_session.setError(QStringLiteral("Choose a snooze time in the future."));
        return false;
    }
    return m_session.attempt([&]() -> std::expected<void, ThreadStoreError> {
        if (auto snoozed = m_session.store().setSnooze(open->id, until); !snoozed) {
            return snoozed;
        }
        // Judged at the moment of the action: at the snooze's end the thread would count as awake again
        // and be selected anew.
        if (until && !hasStatusDraft() && unicode::canonicallyEqual(m_titleInput.text, open->title)) {
            m_session.navigation().finishReview(date);
        }
        return {};
    });
}

bool ThreadComposer::setReminder(const std::optional<ThreadReminder>& reminder) {
    const std::optional<WorkThread> open = m_session.thread();
    if (!open || open->isResolved()) {
        return false;
    }
    return m_session.attempt([&] { return m_session.store().setReminder(open->id, reminder); });
}

bool ThreadComposer::commitTitle() {
    return m_session.attempt([this]() -> std::expected<void, ThreadStoreError> {
        const std::optional<WorkThread> open = m_session.thread();
        if (!open || unicode::canonicallyEqual(m_titleInput.text, open->title)) {
            return {};
        }
        const QString typed = m_titleInput.text;
        if (auto renamed = m_session.store().rename(open->id, typed); !renamed) {
            return renamed;
        }
        // The store moves hashtags into tags and tidies the spacing: the field shows what was kept.
        const std::optional<WorkThread> renamed = m_session.store().thread(open->id);
        setTitleInput(OverlayTextInput::caretAtEnd(renamed ? renamed->title : typed));
        return {};
    });
}

void ThreadComposer::deleteThread() {
    const std::optional<WorkThread> open = m_session.thread();
    if (!open) {
        return;
    }
    m_session.attempt([&]() -> std::expected<void, ThreadStoreError> {
        if (auto deleted = m_session.store().deleteThread(open->id); !deleted) {
            return deleted;
        }
        m_session.navigation().finishReview(m_session.services().clock.now());
        m_session.services().onSound(SoundCue::threadDeleted);
        return {};
    });
}

bool ThreadComposer::canUseTitleAsStatus() const {
    return isCreating(m_session) && isBlank(m_statusInput.text) &&
           !TagInput::parse(m_titleInput.text).title.isEmpty();
}

void ThreadComposer::useTitleAsStatus() {
    if (!canUseTitleAsStatus()) {
        return;
    }
    const TagInput parsed = TagInput::parse(m_titleInput.text);
    setStatusInput(OverlayTextInput::caretAtEnd(parsed.title));
    QStringList names = m_draftTagNames;
    for (const QString& name : parsed.tagNames) {
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    setDraftTagNames(names);
    setTitleInput({});
    m_session.tags().forget();
}

ThreadTurn ThreadComposer::baselineTurn() const {
    const std::optional<WorkThread> open = m_session.thread();
    return open ? open->currentTurn() : ThreadTurn::mine;
}

bool ThreadComposer::canResetComposer() const {
    return canCompose() && (!m_statusInput.text.isEmpty() || m_session.places().hasPlacesChanges() ||
                            m_reopening || m_turn != baselineTurn());
}

void ThreadComposer::resetComposer() {
    if (!canResetComposer() || m_session.isToolOpen(OverlayTool::Kind::placeEditor)) {
        return;
    }
    recordDraftChange(QStringLiteral("Reset composer"), true, QString());
    m_session.places().setDraft(std::nullopt);
    setStatusInput({});
    setTurn(baselineTurn());
    setReopening(false);
    m_session.setError(std::nullopt);
    m_session.setNotice(OverlayNotice::make(QStringLiteral("Composer reset."), true));
}

DraftHistoryEntry ThreadComposer::draftSnapshot(const QString& actionName, bool includingStatus,
                                                const std::optional<QString>& resultingText) const {
    DraftHistoryEntry entry;
    entry.references = m_session.places().placesDraft();
    if (includingStatus) {
        entry.status = ComposerStatus{m_statusInput, m_turn, m_reopening};
    }
    entry.actionName = actionName;
    entry.resultingText = resultingText.value_or(m_statusInput.text);
    return entry;
}

void ThreadComposer::recordDraftChange(const QString& actionName, bool includingStatus,
                                       const std::optional<QString>& resultingText) {
    DraftHistory history = m_draftHistory;
    history.record(draftSnapshot(actionName, includingStatus, resultingText));
    setDraftHistory(history);
}

void ThreadComposer::recordPlacesChange(const QString& actionName) {
    recordDraftChange(actionName, false, std::nullopt);
}

bool ThreadComposer::restoreDraft(UndoDirection direction) {
    // Editors and the History keep their own undo; the Places and tags tools work on the draft.
    if (m_session.isToolOpen(OverlayTool::Kind::placeEditor) ||
        m_session.isShowing(OverlayTool::Panel::history) ||
        m_session.isShowing(OverlayTool::Panel::dateEditor)) {
        return false;
    }
    DraftHistory history = m_draftHistory;
    const std::optional<DraftHistoryEntry> taken =
        history.take(direction, [this](const DraftHistoryEntry& step) {
            return draftSnapshot(step.actionName, step.status.has_value(),
                                 step.status ? std::optional(step.status->input.text) : std::nullopt);
        });
    if (!taken) {
        return false;
    }
    const DraftHistoryEntry& entry = *taken;
    const bool redo = direction == UndoDirection::redo;
    setDraftHistory(history);
    m_session.places().setDraft(entry.references);
    if (entry.status) {
        setStatusInput(entry.status->input);
        setTurn(entry.status->turn);
        setReopening(entry.status->reopening);
    }
    m_session.setError(std::nullopt);
    m_session.setNotice(
        OverlayNotice::make((redo ? QStringLiteral("Redid ") : QStringLiteral("Undid ")) + entry.actionName));
    m_session.services().onSound(redo ? SoundCue::redo : SoundCue::undo);
    return true;
}

bool ThreadComposer::draftHistoryPrecedesText(UndoDirection direction) const {
    return !m_session.isShowing(OverlayTool::Panel::history) &&
           m_draftHistory.precedesText(direction, m_statusInput.text);
}

void ThreadComposer::clearDraftHistory() {
    setDraftHistory({});
}

void ThreadComposer::load(const WorkThread& thread) {
    setTitleInput(OverlayTextInput::caretAtEnd(thread.title));
    setStatusInput({});
    setTurn(thread.currentTurn());
    setReopening(false);
}

void ThreadComposer::startNewThread(const QString& title, const QStringList& tagNames) {
    setTitleInput(OverlayTextInput::caretAtEnd(title));
    setStatusInput({});
    setDraftTagNames(tagNames);
    setTurn(ThreadTurn::mine);
    setReopening(false);
}

void ThreadComposer::clearStatus() {
    setStatusInput({});
    setReopening(false);
}

ThreadComposer::Edits ThreadComposer::edits() const {
    const std::optional<WorkThread> shown = m_session.thread();
    return {shown && !unicode::canonicallyEqual(m_titleInput.text, shown->title), hasStatusDraft()};
}

void ThreadComposer::followThread(const Edits& before) {
    const std::optional<WorkThread> stored = m_session.thread();
    if (!stored) {
        return;
    }
    if (!before.title && !unicode::canonicallyEqual(m_titleInput.text, stored->title)) {
        setTitleInput(OverlayTextInput::caretAtEnd(stored->title));
    }
    if (!before.status) {
        setTurn(stored->currentTurn());
    }
    // A status draft on a thread that is resolved again (a reopening status taken back) reopens it on save.
    setReopening(stored->isResolved() && before.status);
}

ThreadComposer::Snapshot ThreadComposer::snapshot() const {
    const std::optional<WorkThread> source = m_session.thread();
    return {m_titleInput,
            source ? std::optional(source->title) : std::nullopt,
            m_titleBeforeEditing,
            m_statusInput,
            m_turn,
            m_reopening,
            m_draftTagNames,
            m_draftHistory};
}

void ThreadComposer::restore(const Snapshot& snapshot) {
    // An unedited title follows a rename made meanwhile (for example by an undo on the linked thread); an
    // edited one is never overwritten.
    const std::optional<WorkThread> source = m_session.thread();
    if (source && snapshot.savedTitle &&
        unicode::canonicallyEqual(snapshot.title.text, *snapshot.savedTitle) &&
        !unicode::canonicallyEqual(source->title, snapshot.title.text)) {
        setTitleInput(OverlayTextInput::caretAtEnd(source->title));
    } else {
        setTitleInput(snapshot.title);
    }
    setTitleBeforeEditing(snapshot.titleBeforeEditing);
    setStatusInput(snapshot.status);
    setTurn(snapshot.turn);
    setReopening(snapshot.reopening);
    setDraftHistory(snapshot.draftHistory);
    setDraftTagNames(snapshot.draftTagNames);
}

} // namespace vorla
