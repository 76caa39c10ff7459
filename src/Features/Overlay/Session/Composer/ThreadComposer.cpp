/*
 * Holds the unsaved title, status, turn and tags, and asks the stage for the screen and the open
 * thread at each call instead of caching them. Setters signal a change of value, except that the
 * draft history signals on every assignment. Operations that touch several fields go through these
 * setters one after another, so a listener can see the state between two of them. A draft step is
 * recorded before its change; stepDraft later swaps the live status with the recorded one.
 */
#include "Features/Overlay/Session/Composer/ThreadComposer.h"

#include "Features/Overlay/Session/ChangedValue.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Threads/TagInput.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

namespace {

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

} // namespace

ThreadComposer::ThreadComposer(const OverlayStage& stage)
    : m_stage(stage) {}

bool ThreadComposer::isCreating() const {
    return m_stage.screen().kind() == OverlayScreen::Kind::create;
}

void ThreadComposer::setTitleInput(const OverlayTextInput& input) {
    if (assignChanged(m_titleInput, input)) {
        Q_EMIT changed();
        Q_EMIT titleInputChanged();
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

// Reopening is set first, so canCompose already holds for the resolved thread when the change of
// turn is announced.
void ThreadComposer::startReopening() {
    setReopening(true);
    setTurn(ThreadTurn::mine);
}

void ThreadComposer::toggleTurn() {
    // Without this check, toggling on a resolved thread that is not being reopened would make
    // hasStatusChanges true, because a differing turn is enough there.
    if (canCompose()) {
        setTurn(m_turn == ThreadTurn::mine ? ThreadTurn::theirs : ThreadTurn::mine);
    }
}

// A tag that is both drafted and in the title appears once: drafts work and home with #home in the
// title give home, work.
QStringList ThreadComposer::newThreadTags() const {
    QStringList names = m_draftTagNames + TagInput::parse(m_titleInput.text).tagNames;
    names.removeDuplicates();
    std::ranges::sort(names);
    return names;
}

// Whether the tag is on is judged by newThreadTags, so a hashtag in the title counts as on.
// Turning it off must clear both sources, or the remaining one would keep the tag. With the title
// "Call back #home #work", toggling home leaves "Call back #work" and puts the caret at the end.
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
    if (isCreating()) {
        return true;
    }
    const std::optional<WorkThread> open = m_stage.thread();
    return open && (!open->isResolved() || m_reopening);
}

// Any text counts here, even spaces alone, whereas canUseTitleAsStatus treats such a status as
// empty. False when the stage has no thread.
bool ThreadComposer::hasStatusChanges() const {
    const std::optional<WorkThread> open = m_stage.thread();
    return open && (m_reopening || !m_statusInput.text.isEmpty() || m_turn != open->currentTurn());
}

// A resolved thread being reopened is left out, although hasStatusChanges counts it.
bool ThreadComposer::isChangingResponsibility() const {
    const std::optional<WorkThread> open = m_stage.thread();
    return open && !open->isResolved() && m_turn != open->currentTurn();
}

// A title made of hashtags alone does not qualify, since it has no words to move.
bool ThreadComposer::canUseTitleAsStatus() const {
    return isCreating() && isBlank(m_statusInput.text) && !TagInput::parse(m_titleInput.text).title.isEmpty();
}

void ThreadComposer::useTitleAsStatus() {
    if (!canUseTitleAsStatus()) {
        return;
    }
    // The title is parsed before it is cleared, and its hashtags join the draft tags first, so
    // newThreadTags loses none of them between the signals. With work drafted, "Call back #home"
    // gives the status "Call back", the drafts work and home, and an empty title.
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
}

ThreadTurn ThreadComposer::baselineTurn() const {
    const std::optional<WorkThread> open = m_stage.thread();
    return open ? open->currentTurn() : ThreadTurn::mine;
}

// Keeps the draft history, unlike clearStatus, which drops the steps but leaves the turn as it is.
void ThreadComposer::resetStatus() {
    setStatusInput({});
    setTurn(baselineTurn());
    setReopening(false);
}

// An entry without a status leaves the status alone when it is taken. The resulting text is what
// the status field will hold once the change is done; it defaults to the current text, which is
// right when the change does not touch the status.
DraftHistoryEntry ThreadComposer::draftSnapshot(const QString& actionName,
                                                const std::optional<QList<ThreadReference>>& placesDraft,
                                                bool includingStatus,
                                                const std::optional<QString>& resultingText) const {
    DraftHistoryEntry entry;
    entry.places = placesDraft;
    if (includingStatus) {
        entry.status = ComposerStatus{m_statusInput, m_turn, m_reopening};
    }
    entry.actionName = actionName;
    entry.resultingText = resultingText.value_or(m_statusInput.text);
    return entry;
}

void ThreadComposer::recordDraftStep(const QString& actionName,
                                     const std::optional<QList<ThreadReference>>& placesDraft,
                                     bool includingStatus) {
    DraftHistory history = m_draftHistory;
    // The resulting text is empty because the caller empties the status next. Recording over
    // "Done" stores "Done" to put back and "" to compare with, so the undo key takes this step
    // while the field is still empty and leaves it to the text's own undo once something is typed.
    history.record(draftSnapshot(actionName, placesDraft, includingStatus,
                                 includingStatus ? std::optional(QString()) : std::nullopt));
    setDraftHistory(history);
}

std::optional<DraftHistoryEntry>
ThreadComposer::stepDraft(UndoDirection direction, const std::optional<QList<ThreadReference>>& placesDraft) {
    // Editors and the History keep their own undo; the Places and tags tools work on the draft.
    if (m_stage.isToolOpen(OverlayTool::Kind::placeEditor) ||
        m_stage.isShowing(OverlayTool::Panel::history) || m_stage.isShowing(OverlayTool::Panel::dateEditor)) {
        return std::nullopt;
    }
    DraftHistory history = m_draftHistory;
    // The reversing step reads the live fields inside take, so the status must be put back only
    // afterwards. Undoing the step that emptied "Done" keeps a redo step with an empty status and
    // the resulting text "Done", which matches the field once it is restored.
    const std::optional<DraftHistoryEntry> taken =
        history.take(direction, [this, &placesDraft](const DraftHistoryEntry& step) {
            return draftSnapshot(step.actionName, placesDraft, step.status.has_value(),
                                 step.status ? std::optional(step.status->input.text) : std::nullopt);
        });
    if (!taken) {
        return std::nullopt;
    }
    setDraftHistory(history);
    if (taken->status) {
        setStatusInput(taken->status->input);
        setTurn(taken->status->turn);
        setReopening(taken->status->reopening);
    }
    return taken;
}

bool ThreadComposer::draftHistoryPrecedesText(UndoDirection direction) const {
    return !m_stage.isShowing(OverlayTool::Panel::history) &&
           m_draftHistory.precedesText(direction, m_statusInput.text);
}

// The draft tags and the title before editing are not touched here.
void ThreadComposer::load(const WorkThread& thread) {
    setDraftHistory({});
    setTitleInput(OverlayTextInput::caretAtEnd(thread.title));
    setStatusInput({});
    setTurn(thread.currentTurn());
    setReopening(false);
}

void ThreadComposer::startNewThread(const QString& title, const QStringList& tagNames) {
    setDraftHistory({});
    setTitleInput(OverlayTextInput::caretAtEnd(title));
    setStatusInput({});
    setDraftTagNames(tagNames);
    setTurn(ThreadTurn::mine);
    setReopening(false);
}

void ThreadComposer::clearStatus() {
    setDraftHistory({});
    setStatusInput({});
    setReopening(false);
}

// The edits must be captured before the store changes, since afterwards a rename would look like
// an edited title. Reopening is worked out anew in both directions: it ends when the stored thread
// is no longer resolved, and begins when a resolved one has a status draft.
void ThreadComposer::followThread(const Edits& before) {
    const std::optional<WorkThread> stored = m_stage.thread();
    if (!stored) {
        return;
    }
    // An equal title is not set again, which would move the caret to the end.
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
    const std::optional<WorkThread> source = m_stage.thread();
    return {m_titleInput,
            source ? std::optional(source->title) : std::nullopt,
            m_titleBeforeEditing,
            m_statusInput,
            m_turn,
            m_reopening,
            m_draftTagNames,
            m_draftHistory};
}

// The stage must already show the screen the snapshot was taken on, because the title is compared
// with that of the stage's current thread.
void ThreadComposer::restore(const Snapshot& snapshot) {
    // An unedited title follows a rename made meanwhile (for example by an undo on the linked thread); an
    // edited one is never overwritten.
    const std::optional<WorkThread> source = m_stage.thread();
    // Saved and typed as "Plan" but now stored as "Plan B", the title becomes "Plan B"; typed as
    // "Plan X", it stays. When the stored title has not changed, the snapshot's input is used so
    // that its caret returns too.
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
