/*
 * Derives the palette's header and rows from what is open in the session. context() and
 * screenActions() each walk from the most specific state to the screen beneath it and stop at the
 * first match, so their orders have to agree for the header to describe the rows. The rows
 * themselves come from the command classes, joined on most surfaces by undo and redo of saved
 * changes.
 */
#include "Features/Overlay/Commands/Palette/PaletteRows.h"

#include "Features/Overlay/Commands/History/HistoryCommands.h"
#include "Features/Overlay/Commands/List/ListCommands.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/Places/PlaceCommands.h"
#include "Features/Overlay/Commands/Tags/TagCommands.h"
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"
#include "Features/Overlay/Session/Flows/UndoFlows.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Threads/ThreadStore.h"

namespace vorla {

PaletteRows::PaletteRows(OverlaySession& session, OverlayFocus& focus)
    : m_session(&session)
    , m_focus(&focus) {}

QString PaletteRows::context() const {
    // The place draft is checked before the Places tool so that an open editor gets its own
    // header; a draft without a place id is a new place.
    if (const PlaceEditorDraft* draft = m_session->places().placeEditor()) {
        return draft->placeID() ? QStringLiteral("Edit place") : QStringLiteral("Add place");
    }
    if (m_session->isToolOpen(OverlayTool::Kind::places)) {
        return QStringLiteral("Places");
    }
    if (m_session->isToolOpen(OverlayTool::Kind::history)) {
        return QStringLiteral("History");
    }
    if (m_session->isToolOpen(OverlayTool::Kind::historyEditor)) {
        return QStringLiteral("Edit status");
    }
    // Checked after the tools and before the screen: a field offering tag suggestions names the
    // palette only when none of the tools above is open.
    if (TagCommands(*m_session, *m_focus).suggestionField()) {
        return QStringLiteral("Tag suggestions");
    }
    const OverlayScreen& screen = m_session->screen();
    switch (screen.kind()) {
    case OverlayScreen::Kind::list:
        // Resolved wins if the query shows both resolved and snoozed threads.
        if (m_session->list().query().showingResolved()) {
            return QStringLiteral("Resolved threads");
        }
        return m_session->list().query().showingSnoozed() ? QStringLiteral("Snoozed threads")
                                                          : QStringLiteral("Threads");
    case OverlayScreen::Kind::create:
        return QStringLiteral("New thread");
    case OverlayScreen::Kind::detail:
        break;
    }
    // Only the detail case gets here, which is what the dereference of detailID() relies on. A
    // thread the store no longer holds gets the plain "Thread" header.
    const std::optional<WorkThread> thread = m_session->store().thread(*screen.detailID());
    return thread && thread->isResolved() ? QStringLiteral("Resolved thread") : QStringLiteral("Thread");
}

QList<OverlayAction> PaletteRows::screenActions() const {
    const OverlayCommands commands(*m_session, *m_focus);
    if (m_session->isToolOpen(OverlayTool::Kind::history)) {
        return commands.history().actions() + savedChangeActions();
    }
    if (m_session->isToolOpen(OverlayTool::Kind::historyEditor)) {
        // The two editors and the tag suggestions return without the saved-change rows, unlike the
        // surfaces around them.
        return commands.history().actions();
    }
    if (m_session->isToolOpen(OverlayTool::Kind::placeEditor)) {
        return commands.places().editorActions();
    }
    if (m_session->isToolOpen(OverlayTool::Kind::places)) {
        return commands.places().actions() + savedChangeActions();
    }
    if (const std::optional<OverlayField> field = commands.tags().suggestionField()) {
        return commands.tags().suggestionActions(*field);
    }
    if (m_session->screen().kind() == OverlayScreen::Kind::list) {
        return commands.list().actions() + savedChangeActions();
    }
    // Both the create and the detail screen end up here.
    return commands.thread().actions() + savedChangeActions();
}

QList<OverlayAction> PaletteRows::appActions() const {
    const OverlaySessionServices& services = m_session->services();
    return {
        {QStringLiteral("settings"),
         QStringLiteral("Settings…"),
         QStringLiteral("⌘,"),
         {},
         true,
         services.onOpenSettings},
        {QStringLiteral("checkForUpdates"),
         QStringLiteral("Check for Updates…"),
         {},
         {},
         services.canCheckForUpdates && services.canCheckForUpdates(),
         services.onCheckForUpdates},
    };
}

QList<OverlayAction> PaletteRows::savedChangeActions() const {
    // The rows outlive this object, which OverlayActionsPresentation::make() keeps only as a
    // local. The lambdas therefore capture the session pointer and not this, and the session must
    // live as long as the rows can be run.
    OverlaySession* session = m_session;
    const auto row = [session](UndoDirection direction) {
        const bool undo = direction == UndoDirection::undo;
        // If a step named "rename" can be undone, the title reads "Undo rename". Without a name,
        // or when no step is possible, it reads "Undo saved change", and the hint below tells the
        // two cases apart.
        const bool can = session->undoFlows().canStep(direction);
        const std::optional<QString> name = session->undoFlows().stepName(direction);
        const QString verb = undo ? QStringLiteral("Undo") : QStringLiteral("Redo");
        return OverlayAction{undo ? QStringLiteral("undo") : QStringLiteral("redo"),
                             verb + u' ' + (can && name ? *name : QStringLiteral("saved change")),
                             undo ? QStringLiteral("⌘Z") : QStringLiteral("⇧⌘Z"),
                             can ? QStringLiteral("Text editors have their own %1.").arg(verb.toLower())
                                 : QStringLiteral("No saved changes to %1.").arg(verb.toLower()),
                             can,
                             [session, direction] { session->undoFlows().step(direction); }};
    };
    // Both rows are returned even when neither step is possible, so the palette's layout does not
    // depend on the undo history.
    return {row(UndoDirection::undo), row(UndoDirection::redo)};
}

} // namespace vorla
