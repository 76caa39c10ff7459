/*
 * Assembles what the palette shows when it opens: the request's header and rows where given,
 * otherwise those PaletteRows derives from the session, with the app's rows at the end. Header and
 * rows fall back separately, so a request may supply just one of them.
 */
#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"

#include "Features/Overlay/Commands/Palette/PaletteRows.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Settings/AppPreferences.h"

#include <algorithm>

namespace vorla {

namespace {

// With Backspace closing the overlay from the plain, empty list, Ctrl+Backspace is no key of the delete row.
bool backspaceCloses(const OverlaySession& session, const AppPreferences& preferences) {
    // Every condition must hold: a typed query, a tag filter or the resolved or snoozed view
    // leaves the delete row's shortcut in place.
    const ThreadListQuery& query = session.list().query();
    return session.screen().kind() == OverlayScreen::Kind::list && preferences.backspaceClosesOverlay() &&
           query.searchInput().text.isEmpty() && query.filterTagIDs().isEmpty() && !query.showingResolved() &&
           !query.showingSnoozed();
}

} // namespace

OverlayActionsPresentation OverlayActionsPresentation::make(const OverlayActionsRequest& request,
                                                            OverlaySession& session, OverlayFocus& focus,
                                                            const AppPreferences& preferences) {
    const PaletteRows rows(session, focus);
    QList<OverlayAction> actions = request.actions ? *request.actions : rows.screenActions();
    if (backspaceCloses(session, preferences)) {
        const auto deleteRow = std::ranges::find(actions, QStringLiteral("delete"), &OverlayAction::id);
        if (deleteRow != actions.end()) {
            // Only the shortcut is cleared, so the row itself stays in the palette. The list is a
            // local copy, which leaves the request's own rows unchanged.
            deleteRow->shortcut.clear();
        }
    }
    return {request.context ? *request.context : rows.context(), actions + rows.appActions()};
}

} // namespace vorla
