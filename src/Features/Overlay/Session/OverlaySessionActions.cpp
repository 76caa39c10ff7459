// The store actions of the overlay: saving the composer, resolving, snoozing, reminders, renaming and
// deleting, each reported through one wrapper that turns its outcome into the error line and the sound cues.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlaySessionState.h"
#include "Features/Threads/TagInput.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

namespace vorla {

namespace {

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

} // namespace

bool OverlaySession::attempt(const std::function<std::expected<void, ThreadStoreError>()>& action) {
    const auto result = action();
    if (result) {
        setError(std::nullopt);
        return true;
    }
    setError(result.error().errorDescription());
    if (!result.error().isQuiet()) {
        m_services.onSound(SoundCue::error);
    }
    return false;
}

bool OverlaySession::canSave() const {
    // The Places and history tools hold input of their own that Return must not save past.
    if (m_state->tool && !isEditingDate() && !isPickingTags()) {
        return false;
    }
    if (!canCompose()) {
        return false;
    }
    return !isBlank(m_state->statusInput.text) || (!isCreating() && hasPlacesChanges());
}

bool OverlaySession::save(Date date) {
    if (!canSave()) {
        return false;
    }
    if (isCreating()) {
        return attempt([&]() -> std::expected<void, ThreadStoreError> {
            // The store turns the hashtags of the title into the new thread's tags.
            QStringList items{m_state->titleInput.text};
            for (const QString& name : std::as_const(m_state->draftTagNames)) {
                items.append(QStringLiteral("#") + name);
            }
            const auto created = store().create(items.join(u' '), m_state->statusInput.text, m_state->turn,
                                                std::nullopt, {}, draftReferences(), date);
            if (!created) {
                return std::unexpected(created.error());
            }
            setSelectedID(*created);
            ThreadListQuery query = m_state->listQuery;
            query.showOpenThreads();
            m_state->setListQuery(query);
            // Stepping back only out of an open tool would leave the filled-in new-thread screen behind, and
            // the next Return would create the thread a second time.
            setTool(std::nullopt);
            back();
            m_services.onSound(SoundCue::statusSaved);
            return {};
        });
    }
    const WorkThread current = *thread();
    return attempt([&]() -> std::expected<void, ThreadStoreError> {
        // The title goes along, so a pending rename is saved with the update.
        if (auto updated = store().update(current.id, m_state->statusInput.text, m_state->turn,
                                          m_state->titleInput.text, draftReferences(), date);
            !updated) {
            return updated;
        }
        open(current.id, true);
        m_services.onSound(current.isResolved() ? SoundCue::threadReopened : SoundCue::statusSaved);
        return {};
    });
}

bool OverlaySession::saveUpdate(bool dismiss) {
    if (!save(m_services.clock.now())) {
        return false;
    }
    const qint64 revision = m_state->notificationNavigationRevision;
    resumePendingNotification();
    // A notified thread that just opened stays on screen.
    if (dismiss && revision == m_state->notificationNavigationRevision) {
        m_services.onDismiss(false);
    }
    return true;
}

bool OverlaySession::resolve(Date date) {
    const bool onList = m_state->screen.kind() == Screen::Kind::list;
    const std::optional<QUuid> targetID = onList ? m_state->selectedID : m_state->screen.detailID();
    const std::optional<WorkThread> target = targetID ? store().thread(*targetID) : std::nullopt;
    if (!target) {
        return false;
    }
    if (target->isResolved()) {
        // Nothing is stored: the next save reopens the thread with what the user types.
        if (onList) {
            open(target->id, false);
        }
        m_state->setReopening(true);
        setTurn(ThreadTurn::mine);
        return true;
    }
    if (onList) {
        m_state->reviewPosition = ReviewPosition::of(matches(), target->id, !searchQuery().isEmpty());
    }
    return attempt([&]() -> std::expected<void, ThreadStoreError> {
        // On its screen, a status typed in the composer is recorded as the last update before the resolution.
        const auto resolved = onList ? store().resolve(target->id, QString(), target->currentTurn(),
                                                       std::nullopt, std::nullopt, date)
                                     : store().resolve(target->id, m_state->statusInput.text, m_state->turn,
                                                       m_state->titleInput.text, draftReferences(), date);
        if (!resolved) {
            return resolved;
        }
        finishReview(date);
        m_services.onSound(SoundCue::threadResolved);
        return {};
    });
}

bool OverlaySession::setSnooze(const std::optional<Date>& until, Date date) {
    const std::optional<WorkThread> open = thread();
    if (!open || open->isResolved()) {
        return false;
    }
    if (until && *until <= date) {
        setError(QStringLiteral("Choose a snooze time in the future."));
        return false;
    }
    return attempt([&]() -> std::expected<void, ThreadStoreError> {
        if (auto snoozed = store().setSnooze(open->id, until); !snoozed) {
            return snoozed;
        }
        // Judged at the moment of the action: at the snooze's end the thread would count as awake again
        // and be selected anew.
        if (until && !hasStatusDraft() && unicode::canonicallyEqual(m_state->titleInput.text, open->title)) {
            finishReview(date);
        }
        return {};
    });
}

bool OverlaySession::setReminder(const std::optional<ThreadReminder>& reminder) {
    const std::optional<WorkThread> open = thread();
    if (!open || open->isResolved()) {
        return false;
    }
    return attempt([&] { return store().setReminder(open->id, reminder); });
}

bool OverlaySession::commitTitle() {
    return attempt([this]() -> std::expected<void, ThreadStoreError> {
        const std::optional<WorkThread> open = thread();
        if (!open || unicode::canonicallyEqual(m_state->titleInput.text, open->title)) {
            return {};
        }
        const QString typed = m_state->titleInput.text;
        if (auto renamed = store().rename(open->id, typed); !renamed) {
            return renamed;
        }
        // The store moves hashtags into tags and tidies the spacing: the field shows what was kept.
        const std::optional<WorkThread> renamed = store().thread(open->id);
        setTitleInput(OverlayTextInput::caretAtEnd(renamed ? renamed->title : typed));
        return {};
    });
}

void OverlaySession::deleteThread() {
    const std::optional<WorkThread> open = thread();
    if (!open) {
        return;
    }
    attempt([&]() -> std::expected<void, ThreadStoreError> {
        if (auto deleted = store().deleteThread(open->id); !deleted) {
            return deleted;
        }
        finishReview(m_services.clock.now());
        m_services.onSound(SoundCue::threadDeleted);
        return {};
    });
}

void OverlaySession::toggleTurn() {
    if (canCompose()) {
        setTurn(m_state->turn == ThreadTurn::mine ? ThreadTurn::theirs : ThreadTurn::mine);
    }
}

bool OverlaySession::canUseTitleAsStatus() const {
    return isCreating() && isBlank(m_state->statusInput.text) &&
           !TagInput::parse(m_state->titleInput.text).title.isEmpty();
}

void OverlaySession::useTitleAsStatus() {
    if (!canUseTitleAsStatus()) {
        return;
    }
    const TagInput parsed = TagInput::parse(m_state->titleInput.text);
    setStatusInput(OverlayTextInput::caretAtEnd(parsed.title));
    QStringList names = m_state->draftTagNames;
    for (const QString& name : parsed.tagNames) {
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    m_state->setDraftTagNames(names);
    setTitleInput({});
    endTagCycle();
    setDismissedCompletion(std::nullopt);
}

} // namespace vorla
