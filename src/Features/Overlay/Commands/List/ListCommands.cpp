/*
 * Builds the palette's rows for the thread list and carries out the list's own changes of search,
 * filters and shown threads. The methods work through pointers to the shared session and focus, so
 * a copied ListCommands acts on the same state. Switching to the resolved or snoozed threads
 * changes the list first and then returns focus to the search field; editing the search or
 * removing a tag leaves focus alone. actions() reads the list, the store and the clock once, and
 * its rows keep copies of the command objects to run later.
 */
#include "Features/Overlay/Commands/List/ListCommands.h"

#include "Features/Overlay/Commands/DateEditor/DateEditorCommands.h"
#include "Features/Overlay/Commands/History/HistoryCommands.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/Thread/ThreadActionTitles.h"
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Threads/ThreadStore.h"

namespace vorla {

// Stores addresses without taking ownership, so the session and the focus must outlive this object
// and the rows built from it, whose closures carry the same pointers.
ListCommands::ListCommands(OverlaySession& session, OverlayFocus& focus)
    : m_session(&session)
    , m_focus(&focus) {}

void ListCommands::setSearchInput(const OverlayTextInput& input) {
    m_session->list().setSearchInput(input);
}

void ListCommands::removeFilter(const QUuid& tagID) {
    m_session->list().removeFilter(tagID);
}

void ListCommands::toggleResolvedThreads() {
    m_session->list().toggleResolvedThreads();
    m_focus->setField(OverlayField::search);
}

void ListCommands::toggleSnoozedThreads() {
    m_session->list().toggleSnoozedThreads();
    m_focus->setField(OverlayField::search);
}

// The texts and the availability are fixed when the list is built, while the closures work on the
// session as it is when they run. A row's title can therefore lag behind the state until the list
// is built again.
QList<OverlayAction> ListCommands::actions() const {
    OverlayCommands commands(*m_session, *m_focus);
    // The closures hold copies instead of this, because OverlayCommands::list() returns a
    // ListCommands by value and such a temporary is gone before a row runs.
    ListCommands self = *this;
    OverlaySession* session = m_session;
    const OverlayList& list = m_session->list();
    const bool showingResolved = list.query().showingResolved();
    const bool showingSnoozed = list.query().showingSnoozed();
    const QString switchHint = QStringLiteral("Switch lists while keeping the current search and tags.");
    // Matching uses the clock's current time. With no match the copy row stays in the list but is
    // disabled, and its detail turns from a hint into the reason.
    const bool hasMatches = !list.matches(m_session->services().clock.now()).isEmpty();

    QList<OverlayAction> rows{
        {QStringLiteral("new"),
         QStringLiteral("New thread"),
         QStringLiteral("⌘N"),
         {},
         true,
         [commands]() mutable { commands.create(); }},
        {QStringLiteral("resolvedThreads"),
         showingResolved ? QStringLiteral("Hide resolved threads") : QStringLiteral("Show resolved threads"),
         QStringLiteral("⇧⌘R"), switchHint, true, [self]() mutable { self.toggleResolvedThreads(); }},
        {QStringLiteral("snoozedThreads"),
         showingSnoozed ? QStringLiteral("Hide snoozed threads") : QStringLiteral("Show snoozed threads"),
         QStringLiteral("⇧⌘S"), switchHint, true, [self]() mutable { self.toggleSnoozedThreads(); }},
        {QStringLiteral("copyUpdate"), QStringLiteral("Copy update"), QStringLiteral("⇧⌘C"),
         hasMatches ? QStringLiteral("Copy all threads in the current list.")
                    : QStringLiteral("No matching threads to copy."),
         hasMatches, [session] { session->list().copyUpdate(); }},
    };

    // The selection may be empty, or name a thread the store no longer returns; in both cases the
    // rows about a thread are left out and the general ones remain.
    const std::optional<QUuid>& selectedID = list.selectedID();
    if (const std::optional<WorkThread> thread =
            selectedID ? m_session->store().thread(*selectedID) : std::nullopt) {
        const QUuid id = thread->id;
        // Opens the thread the row was built for, whatever is selected by the time it runs.
        const auto openThen = [commands, id](std::function<void(OverlayCommands&)> then) {
            // The thread is opened before the follow-up runs, so a date editor or the delete
            // question comes up on that thread's screen. The check on then is needed because
            // calling an empty std::function throws; the "open" row passes one on purpose.
            return [commands, id, then]() mutable {
                commands.open(id);
                if (then) {
                    then(commands);
                }
            };
        };
        rows.append(commands.thread().copyThreadAction());
        // Unlike the rows made with openThen, this one and "resolve" carry no thread id; they
        // leave the choice of thread to the command they call.
        rows.append({QStringLiteral("statusHistory"),
                     QStringLiteral("Edit history"),
                     QStringLiteral("⌘H"),
                     {},
                     true,
                     [commands] { commands.history().show(); }});
        // A resolved thread gets neither a reminder nor a snooze row; it has to be reopened first.
        if (!thread->isResolved()) {
            rows.append({QStringLiteral("reminder"),
                         threadActionTitles::reminder(*thread),
                         QStringLiteral("⌘R"),
                         {},
                         true,
                         openThen([](OverlayCommands& opened) { opened.dateEditor().showReminder(); })});
            rows.append({QStringLiteral("snooze"),
                         threadActionTitles::snooze(*thread, m_session->services().clock.now()),
                         QStringLiteral("⌘S"),
                         {},
                         true,
                         openThen([](OverlayCommands& opened) { opened.dateEditor().showSnooze(); })});
        }
        rows.append({QStringLiteral("delete"),
                     QStringLiteral("Delete thread…"),
                     QStringLiteral("⌘⌫"),
                     {},
                     true,
                     openThen([](OverlayCommands& opened) { opened.thread().askToDeleteThread(); })});
        rows.append({QStringLiteral("open"),
                     thread->isResolved() ? QStringLiteral("View thread") : QStringLiteral("Update thread"),
                     QStringLiteral("↩"),
                     {},
                     true,
                     openThen({})});
        rows.append({QStringLiteral("resolve"),
                     threadActionTitles::resolve(*thread),
                     QStringLiteral("⇧⌘↩"),
                     {},
                     true,
                     [commands] { commands.thread().resolve(); }});
    }

    // This row and the next have no perform function, so isRunnable() is false for them although
    // they are marked enabled.
    rows.append(OverlayAction::informational(QStringLiteral("navigate"), QStringLiteral("Select a thread"),
                                             QStringLiteral("↑↓ / ⇥"),
                                             QStringLiteral("Shift+Tab moves up; ⌘J moves down.")));
    rows.append(OverlayAction::informational(QStringLiteral("filter"), QStringLiteral("Filter by tag"),
                                             QStringLiteral("#"),
                                             QStringLiteral("Type a hashtag in search.")));
    // The title mirrors the last branches of OverlayCommands::back(): from the resolved or snoozed
    // threads it returns to the open ones, otherwise it hides the overlay. A change there needs
    // the same change here.
    rows.append({QStringLiteral("back"),
                 showingResolved || showingSnoozed ? QStringLiteral("Back to threads")
                                                   : QStringLiteral("Dismiss Vorla"),
                 QStringLiteral("esc"),
                 {},
                 true,
                 [commands]() mutable { commands.back(); }});
    return rows;
}

} // namespace vorla
