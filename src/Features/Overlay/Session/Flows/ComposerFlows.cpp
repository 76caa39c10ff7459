/*
 * Carries out the user's actions on the open or selected thread and on the composer's draft.
 * Actions that write call the store inside status.attempt(), and their follow-up steps, such as
 * navigation and sounds, come after the error return, so a refusal leaves the screen as it was.
 * The unsaved state is spread over the composer and the places editor. hasStatusDraft() and
 * edits() sum it up, both for the checks here and for HistoryFlows. resetComposer() and
 * stepDraft() change only that draft and leave the store alone.
 */
#include "Features/Overlay/Session/Flows/ComposerFlows.h"

#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

namespace vorla {

ComposerFlows::ComposerFlows(const SessionParts& parts, NavigationFlows& navigation)
    : m_parts(parts)
    , m_navigation(navigation) {}

// False on the new-thread screen, where no thread is open. A changed title does not count here,
// since edits() reports it separately.
bool ComposerFlows::hasStatusDraft() const {
    return m_parts.stage.thread() &&
           (m_parts.composer.hasStatusChanges() || m_parts.places.hasPlacesChanges());
}

ThreadComposer::Edits ComposerFlows::edits() const {
    const std::optional<WorkThread> shown = m_parts.stage.thread();
    // Canonical comparison keeps an accented letter typed as one code point equal to the same
    // letter stored as base letter plus accent, so this is not taken for a rename.
    return {shown && !unicode::canonicallyEqual(m_parts.composer.titleInput().text, shown->title),
            hasStatusDraft()};
}

bool ComposerFlows::canSave() const {
    const OverlayStage& stage = m_parts.stage;
    // The Places and History tools hold input of their own that Return must not save past.
    if (stage.tool() && !stage.isShowing(OverlayTool::Panel::dateEditor) &&
        !stage.isToolOpen(OverlayTool::Kind::tags)) {
        return false;
    }
    if (!m_parts.composer.canCompose()) {
        return false;
    }
    const bool creating = stage.screen().kind() == OverlayScreen::Kind::create;
    // An existing thread can be saved with changed Places alone, but a new one needs a status. A
    // status of spaces only counts as empty, and a changed turn alone is not enough.
    return !m_parts.composer.statusInput().text.trimmed().isEmpty() ||
           (!creating && m_parts.places.hasPlacesChanges());
}

bool ComposerFlows::saveStatus(Date date) {
    if (!canSave()) {
        return false;
    }
    ThreadStore& store = m_parts.services.store;
    const ThreadComposer& composer = m_parts.composer;
    const QList<ThreadReference> places = m_parts.places.draftPlaces();
    if (m_parts.stage.screen().kind() == OverlayScreen::Kind::create) {
        return m_parts.status.attempt([&]() -> std::expected<void, ThreadStoreError> {
            // The store turns the hashtags of the title into the new thread's tags.
            QStringList items{composer.titleInput().text};
            // The draft tags are written behind the title as hashtags: the title "Fix login" with
            // the tags web and ui goes to the store as "Fix login #web #ui".
            for (const QString& name : composer.draftTagNames()) {
                items.append(QStringLiteral("#") + name);
            }
            const auto created = store.create(items.join(u' '), composer.statusInput().text, composer.turn(),
                                              std::nullopt, {}, places, date);
            if (!created) {
                return std::unexpected(created.error());
            }
            m_parts.list.select(*created);
            m_parts.list.showOpenThreads();
            // Stepping back only out of an open tool would leave the filled-in new-thread screen behind, and
            // the next Return would create the thread a second time.
            m_parts.stage.setTool(std::nullopt);
            m_navigation.goBack();
            m_parts.status.cue(SoundCue::statusSaved);
            return {};
        });
    }
    // Copied before the update, so that isResolved() at the cue below still tells whether the
    // thread was resolved beforehand.
    const WorkThread current = *m_parts.stage.thread();
    return m_parts.status.attempt([&]() -> std::expected<void, ThreadStoreError> {
        // The title goes along, so a pending rename is saved with the update.
        if (auto updated = store.update(current.id, composer.statusInput().text, composer.turn(),
                                        composer.titleInput().text, places, date);
            !updated) {
            return updated;
        }
        m_navigation.openThread(current.id, NavigationFlows::Visits::keep);
        m_parts.status.cue(current.isResolved() ? SoundCue::threadReopened : SoundCue::statusSaved);
        return {};
    });
}

bool ComposerFlows::resolveThread(Date date) {
    const OverlayScreen& screen = m_parts.stage.screen();
    const bool onList = screen.kind() == OverlayScreen::Kind::list;
    const std::optional<QUuid> targetID = onList ? m_parts.list.selectedID() : screen.detailID();
    ThreadStore& store = m_parts.services.store;
    const std::optional<WorkThread> target = targetID ? store.thread(*targetID) : std::nullopt;
    if (!target) {
        return false;
    }
    // Nothing is stored for a resolved thread. Reopening only begins here, and true means it has
    // begun; the save that follows records it.
    if (target->isResolved()) {
        if (onList) {
            // Coming from the list, the thread has to be opened first, so that the reopening
            // starts in the composer of that thread.
            m_navigation.openThread(target->id);
        }
        m_parts.composer.startReopening();
        return true;
    }
    if (onList) {
        m_parts.list.takeUp(target->id);
    }
    const ThreadComposer& composer = m_parts.composer;
    // From the list, the composer's contents do not belong to the target. The store gets an empty
    // status, the target's own turn, and neither title nor places.
    return m_parts.status.attempt([&]() -> std::expected<void, ThreadStoreError> {
        // On its screen, a status typed in the composer is recorded as the last update before the resolution.
        const auto resolved =
            onList ? store.resolve(target->id, QString(), target->currentTurn(), std::nullopt, std::nullopt,
                                   date)
                   : store.resolve(target->id, composer.statusInput().text, composer.turn(),
                                   composer.titleInput().text, m_parts.places.draftPlaces(), date);
        if (!resolved) {
            return resolved;
        }
        m_navigation.finishReview(date);
        m_parts.status.cue(SoundCue::threadResolved);
        return {};
    });
}

bool ComposerFlows::snoozeThread(const std::optional<Date>& until, Date date) {
    const std::optional<WorkThread> open = m_parts.stage.thread();
    if (!open || open->isResolved()) {
        return false;
    }
    // An end equal to the given moment is refused as well. None passes this check and goes to the
    // store, which is how a snooze is removed.
    if (until && *until <= date) {
        m_parts.status.setError(QStringLiteral("Choose a snooze time in the future."));
        return false;
    }
    return m_parts.status.attempt([&]() -> std::expected<void, ThreadStoreError> {
        if (auto snoozed = m_parts.services.store.setSnooze(open->id, until); !snoozed) {
            return snoozed;
        }
        // Judged at the moment of the action: at the snooze's end the thread would count as awake again
        // and be selected anew.
        if (until && !hasStatusDraft() &&
            unicode::canonicallyEqual(m_parts.composer.titleInput().text, open->title)) {
            // Moves on only if nothing typed would be left behind: a status draft, changed Places
            // or an edited title keeps the thread on screen after the snooze is stored.
            m_navigation.finishReview(date);
        }
        return {};
    });
}

bool ComposerFlows::setReminder(const std::optional<ThreadReminder>& reminder) {
    const std::optional<WorkThread> open = m_parts.stage.thread();
    if (!open || open->isResolved()) {
        return false;
    }
    // Unlike a snooze, a reminder in the past is not turned down here. None is handed on too, and
    // the store's answer decides the result.
    return m_parts.status.attempt([&] { return m_parts.services.store.setReminder(open->id, reminder); });
}

bool ComposerFlows::renameThread() {
    return m_parts.status.attempt([this]() -> std::expected<void, ThreadStoreError> {
        const std::optional<WorkThread> open = m_parts.stage.thread();
        const QString typed = m_parts.composer.titleInput().text;
        // The check sits inside attempt(), so having no open thread or an unchanged title counts
        // as success and a caller can go on to its next step.
        if (!open || unicode::canonicallyEqual(typed, open->title)) {
            return {};
        }
        ThreadStore& store = m_parts.services.store;
        if (auto renamed = store.rename(open->id, typed); !renamed) {
            return renamed;
        }
        // The store moves hashtags into tags and tidies the spacing: the field shows what was kept.
        const std::optional<WorkThread> renamed = store.thread(open->id);
        // If the thread cannot be found again, the field keeps the typed text.
        m_parts.composer.setTitleInput(OverlayTextInput::caretAtEnd(renamed ? renamed->title : typed));
        return {};
    });
}

// Returns nothing, so a refusal shows only on the status line. The thread then stays open, because
// the error return comes before finishReview().
void ComposerFlows::deleteThread() {
    const std::optional<WorkThread> open = m_parts.stage.thread();
    if (!open) {
        return;
    }
    m_parts.status.attempt([&]() -> std::expected<void, ThreadStoreError> {
        if (auto deleted = m_parts.services.store.deleteThread(open->id); !deleted) {
            return deleted;
        }
        m_navigation.finishReview(m_parts.services.clock.now());
        m_parts.status.cue(SoundCue::threadDeleted);
        return {};
    });
}

void ComposerFlows::useTitleAsStatus() {
    if (!m_parts.composer.canUseTitleAsStatus()) {
        return;
    }
    m_parts.composer.useTitleAsStatus();
    m_parts.tags.forget();
}

bool ComposerFlows::canResetComposer() const {
    const ThreadComposer& composer = m_parts.composer;
    if (!composer.canCompose()) {
        return false;
    }
    const std::optional<WorkThread> open = m_parts.stage.thread();
    // A new thread starts as mine, so any other turn counts as a change there. An existing thread
    // is measured against its own current turn.
    const ThreadTurn baseline = open ? open->currentTurn() : ThreadTurn::mine;
    // The status is not trimmed here, unlike in canSave(): a field holding only spaces cannot be
    // saved, yet it can be reset.
    return !composer.statusInput().text.isEmpty() || m_parts.places.hasPlacesChanges() ||
           composer.reopening() || composer.turn() != baseline;
}

void ComposerFlows::resetComposer() {
    if (!canResetComposer() || m_parts.stage.isToolOpen(OverlayTool::Kind::placeEditor)) {
        return;
    }
    // The step has to be recorded before anything is cleared, or undo would bring back the emptied
    // draft. The Places are passed in because they live in their own editor and not in the
    // composer.
    m_parts.composer.recordDraftStep(QStringLiteral("Reset composer"), m_parts.places.placesDraft(), true);
    m_parts.places.setDraft(std::nullopt);
    m_parts.composer.resetStatus();
    m_parts.status.setError(std::nullopt);
    m_parts.status.setNotice(OverlayNotice::make(QStringLiteral("Composer reset."), true));
}

bool ComposerFlows::stepDraft(UndoDirection direction) {
    const std::optional<DraftHistoryEntry> step =
        m_parts.composer.stepDraft(direction, m_parts.places.placesDraft());
    if (!step) {
        return false;
    }
    const bool redo = direction == UndoDirection::redo;
    // The composer steps its own fields. The Places of the same step come back in the entry and
    // must be set here, or the two halves of the draft would drift apart.
    m_parts.places.setDraft(step->places);
    m_parts.status.setError(std::nullopt);
    m_parts.status.setNotice(
        OverlayNotice::make((redo ? QStringLiteral("Redid ") : QStringLiteral("Undid ")) + step->actionName));
    m_parts.status.cue(redo ? SoundCue::redo : SoundCue::undo);
    return true;
}

} // namespace vorla
