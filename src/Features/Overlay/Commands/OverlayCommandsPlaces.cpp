// The commands on one Place of the composer's Places, shared by the palette, the Places rows' menus and the
// keys, and the two resets of the composer.

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"

#include <algorithm>
#include <array>

namespace vorla {

namespace {

// Read in both directions, by rowID() and by placeCommand(), so commands and IDs must each be
// unique: both searches stop at the first match. A new PlaceCommand needs an entry here as well as
// a case in placeAction().
constexpr std::array<std::pair<OverlayCommands::PlaceCommand, const char16_t*>, 8> rowIDs{{
    {OverlayCommands::PlaceCommand::edit, u"editPlace"},
    {OverlayCommands::PlaceCommand::copy, u"copyPlaceValue"},
    {OverlayCommands::PlaceCommand::open, u"activatePlace"},
    {OverlayCommands::PlaceCommand::fetchTitle, u"pageTitle"},
    {OverlayCommands::PlaceCommand::moveUp, u"moveUp"},
    {OverlayCommands::PlaceCommand::moveDown, u"moveDown"},
    {OverlayCommands::PlaceCommand::remove, u"removePlace"},
    {OverlayCommands::PlaceCommand::restore, u"restorePlace"},
}};

// A thread link has no URL of its own, whatever its value says.
std::optional<QUrl> placeURL(const ThreadReference& place) {
    return place.targetThreadID ? std::nullopt : place.url();
}

// A missing URL leaves the scheme empty and gives false, so callers need no check of their own. A
// mailto or file URL can still be opened but gets no title row.
bool fetchesTitle(const std::optional<QUrl>& url) {
    const QString scheme = url ? url->scheme().toLower() : QString();
    return scheme == u"http" || scheme == u"https";
}

} // namespace

// The command must be listed in rowIDs, since the search result is dereferenced directly.
QString OverlayCommands::rowID(PlaceCommand command) {
    const auto found = std::ranges::find(rowIDs, command, &std::pair<PlaceCommand, const char16_t*>::first);
    return QString::fromUtf16(found->second);
}

// The inverse of rowID(). IDs of other rows, such as "addPlace" or "back", give nullopt, which
// lets a caller tell Place rows from the rest.
std::optional<OverlayCommands::PlaceCommand> OverlayCommands::placeCommand(QStringView rowID) {
    const auto found = std::ranges::find_if(
        rowIDs, [rowID](const auto& entry) { return rowID == QStringView(entry.second); });
    return found == rowIDs.end() ? std::nullopt : std::optional(found->first);
}

// Selection is not stored separately: it is whichever Place row has the focus. The result is a
// copy, so it stays valid when the list changes afterwards.
std::optional<ThreadReference> OverlayCommands::selectedPlace() const {
    const std::optional<OverlayField>& focused = m_focus->field();
    if (!focused || focused->kind != OverlayField::place) {
        return std::nullopt;
    }
    // The focused ID is looked up among the displayed Places, so an ID that is no longer shown
    // counts as no selection.
    const QList<ThreadReference> shown = m_session->places().displayedPlaces();
    const auto found = std::ranges::find(shown, focused->placeID, &ThreadReference::id);
    return found == shown.end() ? std::nullopt : std::optional(*found);
}

// Decides which commands appear, while placeAction() decides whether each is enabled. A removed
// Place offers nothing but its restoration. A Place with a value and an https URL gets seven rows:
// edit, copy, open, fetch title, move up, move down and remove.
QList<OverlayAction> OverlayCommands::placeActions(const ThreadReference& place) const {
    if (m_session->places().isPlaceRemoved(place.id)) {
        return {placeAction(PlaceCommand::restore, place)};
    }
    QList<PlaceCommand> commands{PlaceCommand::edit};
    if (place.value || place.targetThreadID) {
        commands.append(PlaceCommand::copy);
    }
    // This and the URL branch below cannot both add an open row, because placeURL() returns
    // nothing for a thread link.
    if (place.targetThreadID) {
        commands.append(PlaceCommand::open);
    }
    if (const std::optional<QUrl> url = placeURL(place)) {
        commands.append(PlaceCommand::open);
        if (fetchesTitle(url)) {
            commands.append(PlaceCommand::fetchTitle);
        }
    }
    // The moves are listed even at the ends of the list, where placeAction() disables them and
    // gives the reason, so the menu keeps its shape.
    commands.append({PlaceCommand::moveUp, PlaceCommand::moveDown, PlaceCommand::remove});
    QList<OverlayAction> rows;
    for (const PlaceCommand command : commands) {
        rows.append(placeAction(command, place));
    }
    return rows;
}

// Builds one row for any command, whether or not placeActions() would list it, so each case works
// out its own enabled state. The lambdas capture the Place or its ID by value and do not depend on
// the caller's reference.
OverlayAction OverlayCommands::placeAction(PlaceCommand command, const ThreadReference& place) const {
    const bool removed = m_session->places().isPlaceRemoved(place.id);
    // The default for commands that change the draft. Copying, opening and fetching a title
    // replace it below with conditions that leave canCompose() out, so they stay available when
    // composing is not possible.
    const bool editable = m_session->composer().canCompose() && !removed;
    const std::optional<QUrl> url = placeURL(place);
    // First and last are judged by the draft's order, not by the displayed list that
    // selectedPlace() searches.
    const QList<ThreadReference> draft = m_session->places().draftPlaces();
    OverlayAction row{rowID(command), {}, {}, {}, editable, {}};
    OverlayCommands commands = *this;
    switch (command) {
    case PlaceCommand::edit:
        row.title = QStringLiteral("Edit place");
        row.shortcut = QStringLiteral("↩");
        // The editor has to be open before the focus is moved, since focusCurrentSurface() acts on
        // whatever is showing then.
        row.perform = [commands, place]() mutable {
            commands.m_session->placesFlows().showPlaceEditor(place);
            commands.focusCurrentSurface();
        };
        break;
    case PlaceCommand::copy:
        row.title = place.targetThreadID ? QStringLiteral("Copy thread") : QStringLiteral("Copy value");
        // A Place with neither a URL nor a thread has no open row, which leaves ⌘↩ free to copy
        // its value. Otherwise that key belongs to opening.
        row.shortcut = url || place.targetThreadID ? QStringLiteral("⌘C") : QStringLiteral("⌘↩ / ⌘C");
        // A thread link can be copied without a value, but not while its thread is unavailable.
        row.enabled = !removed &&
                      !(place.targetThreadID && m_session->places().isThreadLinkUnavailable(place)) &&
                      (place.value || place.targetThreadID);
        row.perform = [commands, place] { commands.m_session->placesFlows().copyPlaceValue(place); };
        break;
    case PlaceCommand::open:
        row.title = place.targetThreadID ? QStringLiteral("Open thread") : QStringLiteral("Open place");
        row.shortcut = QStringLiteral("⌘↩");
        row.enabled = !removed && (url || place.targetThreadID);
        row.perform = [commands, place] { commands.m_session->placesFlows().activatePlace(place); };
        break;
    case PlaceCommand::fetchTitle:
        row.title = QStringLiteral("Fetch page title");
        row.enabled = !removed && fetchesTitle(url);
        row.perform = [commands, url] {
            if (url) {
                commands.m_session->places().fetchPlacePageTitle(*url);
            }
        };
        break;
    case PlaceCommand::moveUp: {
        // A lone Place is both first and last, so both of its moves are disabled. With an empty
        // draft neither test holds.
        const bool first = !draft.isEmpty() && draft.first().id == place.id;
        row.title = QStringLiteral("Move place up");
        row.shortcut = QStringLiteral("⌘↑");
        row.detail = first ? QStringLiteral("Already the first place.") : QString();
        row.enabled = editable && !first;
        // The offset counts positions in the list: -1 moves the Place one up, and moveDown passes
        // 1.
        row.perform = [commands, id = place.id] { commands.m_session->placesFlows().movePlace(id, -1); };
        break;
    }
    case PlaceCommand::moveDown: {
        const bool last = !draft.isEmpty() && draft.last().id == place.id;
        row.title = QStringLiteral("Move place down");
        row.shortcut = QStringLiteral("⌘↓");
        row.detail = last ? QStringLiteral("Already the last place.") : QString();
        row.enabled = editable && !last;
        row.perform = [commands, id = place.id] { commands.m_session->placesFlows().movePlace(id, 1); };
        break;
    }
    case PlaceCommand::remove:
        row.title = QStringLiteral("Remove place");
        row.shortcut = QStringLiteral("⌘⌫");
        row.perform = [commands, id = place.id]() mutable { commands.removeReference(id); };
        break;
    case PlaceCommand::restore:
        row.title = QStringLiteral("Restore place");
        row.shortcut = QStringLiteral("⌘⌫");
        // The reverse of editable: restoring needs a Place that is currently removed, so the
        // shared default would disable this row exactly when it is wanted.
        row.enabled = m_session->composer().canCompose() && removed;
        row.perform = [commands, id = place.id] {
            commands.m_session->placesFlows().restorePlace(id);
            // Focus is set by ID after the restoration, which keeps the restored Place selected
            // for the next key.
            commands.m_focus->setField(OverlayField::placeRow(id));
        };
        break;
    }
    return row;
}

// Runs the very row the palette and menu use, so the key cannot drift from them. Without a
// selected Place nothing happens.
void OverlayCommands::editSelectedPlace() {
    if (const std::optional<ThreadReference> place = selectedPlace()) {
        placeAction(PlaceCommand::edit, *place).run();
    }
}

void OverlayCommands::copySelectedPlaceValue() {
    if (const std::optional<ThreadReference> place = selectedPlace()) {
        placeAction(PlaceCommand::copy, *place).run();
    }
}

// Shared end of both resets. When the Places panel is showing, the focus stays in that list, at
// the spot placesFocus() picks. Otherwise it goes to the field the caller names.
void OverlayCommands::focusPlacesListOr(const std::optional<OverlayField>& elsewhere) {
    m_focus->setField(m_session->isShowing(OverlayTool::Panel::places) ? m_session->places().placesFocus()
                                                                       : elsewhere);
}

// The reset comes first because placesFocus() must be asked about the list as it is afterwards;
// rows that were focused before may be gone.
void OverlayCommands::resetPlaces() {
    m_session->placesFlows().resetPlaces();
    focusPlacesListOr(OverlayField::status);
}

// composerFocus() is likewise evaluated after the reset, so it answers for the cleared composer.
void OverlayCommands::resetComposer() {
    m_session->composerFlows().resetComposer();
    focusPlacesListOr(composerFocus());
}

// Each row is disabled when it would have nothing to reset. placesActions() adds the pair only
// while composing is possible, as that condition is not tested here.
QList<OverlayAction> OverlayCommands::composerResetActions() const {
    OverlayCommands commands = *this;
    return {
        OverlayAction{
            QStringLiteral("resetPlaces"), QStringLiteral("Reset Places changes"), QStringLiteral("⇧⌘P"),
            QStringLiteral("Discard pending Places changes and keep your status text."),
            m_session->places().hasPlacesChanges(), [commands]() mutable { commands.resetPlaces(); }},
        OverlayAction{
            QStringLiteral("resetComposer"), QStringLiteral("Reset composer"), QString(),
            QStringLiteral("Clear the status, reset responsibility, and discard pending Places changes."),
            m_session->composerFlows().canResetComposer(),
            [commands]() mutable { commands.resetComposer(); }},
    };
}

} // namespace vorla
