/*
 * Reacts to session, store and focus signals by comparing the current value with a remembered one
 * and acting only on a real difference. The constructor records the starting values, so a signal
 * that changes nothing is ignored from the outset. Text changes lead to resetCompletion(), while
 * screen and tool changes lead to startFocusTask(), which clears the focus and sets it again later
 * from the event loop. Those focus moves come back through focusChanged(), which keeps the title's
 * saved state in step.
 */
#include "Features/Overlay/Commands/OverlayReactions.h"

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Threads/ThreadStore.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

namespace vorla {

OverlayReactions::OverlayReactions(OverlaySession& session, OverlayFocus& focus, Palette palette,
                                   QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_focus(focus)
    , m_palette(std::move(palette))
    , m_searchText(session.searchInput().text)
    , m_titleInput(session.titleInput())
    , m_preventsReset(session.preventsAutomaticReset())
    , m_notificationRevision(session.notificationNavigationRevision())
    , m_context(focusContext())
    , m_focused(focus.field()) {
    // Qt runs direct connections in the order they were made. For composerChanged the title
    // reaction therefore precedes the draft check below, and for screenChanged and toolChanged the
    // draft check precedes screenOrToolChanged().
    connect(&session, &OverlaySession::listQueryChanged, this, &OverlayReactions::searchChanged);
    connect(&session, &OverlaySession::composerChanged, this, &OverlayReactions::composerChanged);
    // Unfinished work is the composer's draft, the Places draft and the tools' drafts.
    for (const auto signal : {&OverlaySession::composerChanged, &OverlaySession::placesDraftChanged,
                              &OverlaySession::toolChanged, &OverlaySession::screenChanged,
                              &OverlaySession::historyChanged, &OverlaySession::draftHistoryChanged}) {
        connect(&session, signal, this, [this] {
            const bool prevents = m_session.preventsAutomaticReset();
            // Only the step from true to false resumes a pending notification. The new value is
            // stored first, so a signal raised by the resumed navigation compares against it and
            // does not resume a second time.
            if (prevents != m_preventsReset) {
                m_preventsReset = prevents;
                if (!prevents) {
                    m_session.resumePendingNotification();
                }
            }
        });
    }
    connect(&session, &OverlaySession::notificationNavigationRevisionChanged, this,
            &OverlayReactions::notificationOpened);
    connect(&session.store(), &ThreadStore::tagsChanged, this, &OverlayReactions::tagsChanged);
    connect(&session, &OverlaySession::screenChanged, this, &OverlayReactions::screenOrToolChanged);
    connect(&session, &OverlaySession::toolChanged, this, &OverlayReactions::screenOrToolChanged);
    connect(&focus, &OverlayFocus::fieldChanged, this, &OverlayReactions::focusChanged);
}

OverlayReactions::FocusContext OverlayReactions::focusContext() const {
    const std::optional<OverlayTool>& tool = m_session.tool();
    // Only the tool's kind is kept, so replacing a tool by another of the same kind on the same
    // screen does not restart the focus.
    return {m_session.screen(), tool ? std::optional(tool->kind()) : std::nullopt};
}

OverlayTextInput OverlayReactions::inputOf(const OverlayField& field) const {
    switch (field.kind) {
    case OverlayField::search:
        return m_session.searchInput();
    case OverlayField::title:
        return m_session.titleInput();
    default:
        return {};
    }
}

// The two checks are independent. With a dismissed completion for "ab", passing "ab" keeps it,
// while "abc" or no text drops it; the tag cycle is judged only by its own field's present input.
void OverlayReactions::resetCompletion(const std::optional<QString>& text) {
    if (const std::optional<TagCycle>& cycle = m_session.tagCycle();
        cycle && !(inputOf(cycle->field()) == cycle->input())) {
        m_session.endTagCycle();
    }
    if (const std::optional<QString>& dismissed = m_session.dismissedCompletion();
        dismissed && dismissed != text) {
        m_session.setDismissedCompletion(std::nullopt);
    }
}

void OverlayReactions::searchChanged() {
    const QString& text = m_session.searchInput().text;
    if (text == m_searchText) {
        return;
    }
    // Stored before the calls below, so a listQueryChanged raised by one of them finds equal text
    // and returns at once.
    m_searchText = text;
    m_session.selectFirstMatch();
    m_session.setSelectedSearchFilter(std::nullopt);
    resetCompletion(text);
}

void OverlayReactions::composerChanged() {
    const OverlayTextInput& title = m_session.titleInput();
    // Compares the whole input, where searchChanged() compares only the text, because a tag cycle
    // is also checked against the whole input.
    if (title == m_titleInput) {
        return;
    }
    m_titleInput = title;
    resetCompletion(title.text);
}

void OverlayReactions::notificationOpened() {
    const qint64 revision = m_session.notificationNavigationRevision();
    if (revision == m_notificationRevision) {
        return;
    }
    m_notificationRevision = revision;
    // The palette is closed before the focus moves, since focusChanged() skips its work while the
    // palette is shown.
    if (m_palette.isShown()) {
        m_palette.close();
    }
    m_session.setTool(std::nullopt);
    if (m_session.confirmation()) {
        m_session.setConfirmation(std::nullopt);
    }
    resetCompletion(std::nullopt);
    // Set last: if closing the tool has started a focus task, that task has already cleared the
    // field, and this gives the keyboard a place until the queued part runs.
    m_focus.setField(m_session.screen().kind() == OverlayScreen::Kind::list ? OverlayField::search
                                                                            : OverlayField::status);
}

void OverlayReactions::tagsChanged() {
    QSet<QUuid> known;
    for (const WorkTag& tag : m_session.store().tags()) {
        known.insert(tag.id);
    }
    // With filters A and B and a store holding A and C, kept becomes A alone. Removal preserves
    // the order, so the lists differ exactly when a filter was dropped, and the session is written
    // only then.
    QList<QUuid> kept = m_session.filterTagIDs();
    kept.removeIf([&known](const QUuid& id) { return !known.contains(id); });
    if (kept != m_session.filterTagIDs()) {
        m_session.setFilterTagIDs(kept);
    }
    m_session.selectFirstMatch();
}

void OverlayReactions::screenOrToolChanged() {
    const FocusContext context = focusContext();
    // When one navigation changes both screen and tool, the second signal may find the context
    // already recorded; it then starts no further focus task.
    if (context == m_context) {
        return;
    }
    m_context = context;
    startFocusTask();
}

void OverlayReactions::startFocusTask() {
    // Each start takes a new number. If runs 1 and 2 both start before the event loop turns, the
    // first callback sees 2 in m_focusRun and returns, so only the latest moves the focus.
    const quint64 run = ++m_focusRun;
    m_focus.setField(std::nullopt);
    QTimer::singleShot(0, this, [this, run] {
        if (run != m_focusRun) {
            return;
        }
        if (m_session.screen().kind() == OverlayScreen::Kind::create && !m_session.tool()) {
            // The field was cleared above, so focusChanged() will see no previous field and skip
            // its own recording of the title; it is recorded here instead.
            m_session.setTitleBeforeEditing(m_session.titleInput().text);
        }
        OverlayCommands(m_session, m_focus).focusCurrentSurface();
    });
}

void OverlayReactions::focusChanged() {
    // Updated before any early return, so a move ignored while the palette is shown still counts
    // as the starting point of the next one.
    const std::optional<OverlayField> old = std::exchange(m_focused, m_focus.field());
    const std::optional<OverlayField>& now = m_focused;
    if (old == now || m_palette.isShown()) {
        return;
    }
    if (const std::optional<OverlayTool>& tool = m_session.tool();
        tool && (tool->kind() == OverlayTool::Kind::reminder || tool->kind() == OverlayTool::Kind::snooze)) {
        return;
    }
    resetCompletion(std::nullopt);
    const bool toTitle = now && now->kind == OverlayField::title;
    const bool fromTitle = old && old->kind == OverlayField::title;
    if (toTitle && old && m_session.screen().kind() == OverlayScreen::Kind::create) {
        m_session.setTitleBeforeEditing(m_session.titleInput().text);
    }
    // Losing focus altogether counts as leaving the title too. Without a thread there is nothing
    // to commit to, so a title on the create screen stays in the draft.
    if (fromTitle && !toTitle && m_session.thread()) {
        m_session.commitTitle();
    }
}

} // namespace vorla
