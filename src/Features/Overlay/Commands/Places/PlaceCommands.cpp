/*
 * Carries out what the user asks of a Place by calling the session's Places flows and editor, then
 * moves the keyboard focus to where the result can be seen. Focus doubles as the selection:
 * selectedPlace reads the focused row and looks its Place up in the displayed list. placeActions
 * decides which commands suit a Place, and placeAction builds the row for one of them, with its
 * enabled state and the closure that does the work. The edit and copy keys run those same rows, so
 * a key and its palette row cannot drift apart. An instance holds just two pointers, so copies act
 * on the same session and focus, and both must outlive the copies.
 */
#include "Features/Overlay/Commands/Places/PlaceCommands.h"

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"

#include <algorithm>
#include <array>

namespace vorla {

namespace {

// Read in both directions: rowID finds the string for a command, and command finds the command for
// a string. A new enumerator needs an entry here and a larger array size, because rowID takes it
// for granted that its command is listed.
constexpr std::array<std::pair<PlaceCommands::Command, const char16_t*>, 8> rowIDs{{
    {PlaceCommands::Command::edit, u"editPlace"},
    {PlaceCommands::Command::copy, u"copyPlaceValue"},
    {PlaceCommands::Command::open, u"activatePlace"},
    {PlaceCommands::Command::fetchTitle, u"pageTitle"},
    {PlaceCommands::Command::moveUp, u"moveUp"},
    {PlaceCommands::Command::moveDown, u"moveDown"},
    {PlaceCommands::Command::remove, u"removePlace"},
    {PlaceCommands::Command::restore, u"restorePlace"},
}};

// A thread link has no URL of its own, whatever its value says.
std::optional<QUrl> placeURL(const ThreadReference& place) {
    return place.targetThreadID ? std::nullopt : place.url();
}

// A missing URL gives an empty scheme, which equals neither string, so it returns false, as a
// mailto: link does.
bool fetchesTitle(const std::optional<QUrl>& url) {
    const QString scheme = url ? url->scheme().toLower() : QString();
    return scheme == u"http" || scheme == u"https";
}

} // namespace

QString PlaceCommands::rowID(Command command) {
    // Searches by the pair's first member and dereferences the result at once, which relies on the
    // table covering the whole enum.
    const auto found = std::ranges::find(rowIDs, command, &std::pair<Command, const char16_t*>::first);
    return QString::fromUtf16(found->second);
}

// The match is exact and case-sensitive. An id from another palette row, such as "addPlace", gives
// nullopt.
std::optional<PlaceCommands::Command> PlaceCommands::command(QStringView rowID) {
    const auto found = std::ranges::find_if(
        rowIDs, [rowID](const auto& entry) { return rowID == QStringView(entry.second); });
    return found == rowIDs.end() ? std::nullopt : std::optional(found->first);
}

PlaceCommands::PlaceCommands(OverlaySession& session, OverlayFocus& focus)
    : m_session(&session)
    , m_focus(&focus) {}

// The list is opened before placesFocus is asked, so the focus is chosen with the tool already up.
void PlaceCommands::showPlaces() {
    m_session->placesFlows().showPlaces();
    m_focus->setField(m_session->places().placesFocus());
}

void PlaceCommands::showEditor(const std::optional<ThreadReference>& place) {
    m_session->placesFlows().showPlaceEditor(place);
}

void PlaceCommands::applyEditor() {
    // A Place that cannot be applied keeps its editor open with the reason on the error line.
    (void)m_session->placesFlows().savePlace();
}

// With changes pending this just raises the discard confirmation; the editor is not closed by this
// call.
void PlaceCommands::cancelEditor() {
    if (m_session->places().hasPlaceEditorChanges()) {
        m_session->setConfirmation(OverlayConfirmation::discardPlace);
    } else {
        m_session->placesFlows().closePlaceEditor();
    }
}

// A Place that is still new has no id, so there is nothing to delete and the call does nothing.
// The editor closes, and focus returns to the list, when removePlace reports success; otherwise
// the editor stays as it was.
void PlaceCommands::deleteEditedPlace() {
    const PlaceEditorDraft* draft = m_session->places().placeEditor();
    if (draft == nullptr || !draft->placeID()) {
        return;
    }
    if (m_session->placesFlows().removePlace(*draft->placeID())) {
        m_session->placesFlows().closePlaceEditor();
        m_focus->setField(m_session->places().placesFocus());
    }
}

void PlaceCommands::cycleIcon() {
    m_session->places().cyclePlaceIcon();
}

void PlaceCommands::editLabel(const QString& label) {
    if (PlaceEditorDraft* draft = m_session->places().placeEditor()) {
        draft->setLabel(label);
    }
}

void PlaceCommands::editValue(const QString& value) {
    if (PlaceEditorDraft* draft = m_session->places().placeEditor()) {
        draft->setValue(value);
    }
}

void PlaceCommands::chooseIcon(std::optional<PlaceIcon> icon) {
    if (PlaceEditorDraft* draft = m_session->places().placeEditor()) {
        draft->setIcon(icon);
    }
}

bool PlaceCommands::recognizeThreadInEditor() {
    return m_session->places().recognizeThreadInPlaceEditor();
}

bool PlaceCommands::pasteThreadLink(const QString& text) {
    return m_session->placesFlows().pasteThreadLink(text, m_session->services().clock.now());
}

void PlaceCommands::activate(const ThreadReference& place) {
    m_session->placesFlows().activatePlace(place);
}

// The displayed list is read again after the removal. A Place that is still listed, now marked as
// removed, keeps the focus on its row, so the next ⌘⌫ can restore it. One that has left the list
// hands the focus to placesFocus.
void PlaceCommands::removePlace(const QUuid& id) {
    m_session->placesFlows().removePlace(id);
    const QList<ThreadReference> shown = m_session->places().displayedPlaces();
    const bool stillShown =
        std::ranges::any_of(shown, [&id](const ThreadReference& place) { return place.id == id; });
    m_focus->setField(stillShown ? OverlayField::placeRow(id) : m_session->places().placesFocus());
}

// Returns a copy of the Place. It is empty when the focus is not on a Place row, or when the
// focused id is no longer in the displayed list.
std::optional<ThreadReference> PlaceCommands::selectedPlace() const {
    const std::optional<OverlayField>& focused = m_focus->field();
    if (!focused || focused->kind != OverlayField::place) {
        return std::nullopt;
    }
    const QList<ThreadReference> shown = m_session->places().displayedPlaces();
    const auto found = std::ranges::find(shown, focused->placeID, &ThreadReference::id);
    return found == shown.end() ? std::nullopt : std::optional(*found);
}

// A removed Place offers nothing but restore. Otherwise the rows follow from what the Place holds:
// a value that is an https link gives edit, copy, open, fetchTitle, moveUp, moveDown and remove, a
// thread link gives the same without fetchTitle, and a Place with neither value nor thread gives
// edit, the two moves and remove.
QList<OverlayAction> PlaceCommands::placeActions(const ThreadReference& place) const {
    if (m_session->places().isPlaceRemoved(place.id)) {
        return {placeAction(Command::restore, place)};
    }
    QList<Command> commands{Command::edit};
    if (place.value || place.targetThreadID) {
        commands.append(Command::copy);
    }
    if (place.targetThreadID) {
        commands.append(Command::open);
    }
    // This cannot add a second open row, since placeURL is empty for a thread link.
    if (const std::optional<QUrl> url = placeURL(place)) {
        commands.append(Command::open);
        if (fetchesTitle(url)) {
            commands.append(Command::fetchTitle);
        }
    }
    commands.append({Command::moveUp, Command::moveDown, Command::remove});
    QList<OverlayAction> rows;
    for (const Command command : commands) {
        rows.append(placeAction(command, place));
    }
    return rows;
}

// The title, detail and enabled state are worked out when the row is built, so a row kept across a
// change to the draft must be built again to be right.
OverlayAction PlaceCommands::placeAction(Command command, const ThreadReference& place) const {
    const bool removed = m_session->places().isPlaceRemoved(place.id);
    const bool editable = m_session->composer().canCompose() && !removed;
    const std::optional<QUrl> url = placeURL(place);
    // First and last are judged by the draft's order, not by the displayed list, which can still
    // hold Places marked as removed.
    const QList<ThreadReference> draft = m_session->places().draftPlaces();
    OverlayAction row{rowID(command), {}, {}, {}, editable, {}};
    // The closures capture this copy instead of the current object, so a row can outlive the
    // PlaceCommands that made it.
    PlaceCommands commands = *this;
    switch (command) {
    case Command::edit:
        row.title = QStringLiteral("Edit place");
        row.shortcut = QStringLiteral("↩");
        // The editor has to be up before focusCurrentSurface runs, or the focus would go to the
        // surface being left.
        row.perform = [commands, place]() mutable {
            commands.showEditor(place);
            OverlayCommands(*commands.m_session, *commands.m_focus).focusCurrentSurface();
        };
        break;
    case Command::copy:
        row.title = place.targetThreadID ? QStringLiteral("Copy thread") : QStringLiteral("Copy value");
        // A plain value gets no open row from placeActions, so ⌘↩ is shown on its copy row
        // instead.
        row.shortcut = url || place.targetThreadID ? QStringLiteral("⌘C") : QStringLiteral("⌘↩ / ⌘C");
        // Replaces the editable default: copying changes nothing, so it does not depend on
        // canCompose. A thread link that is unavailable cannot be copied.
        row.enabled = !removed &&
                      !(place.targetThreadID && m_session->places().isThreadLinkUnavailable(place)) &&
                      (place.value || place.targetThreadID);
        row.perform = [commands, place] { commands.m_session->placesFlows().copyPlaceValue(place); };
        break;
    case Command::open:
        row.title = place.targetThreadID ? QStringLiteral("Open thread") : QStringLiteral("Open place");
        row.shortcut = QStringLiteral("⌘↩");
        row.enabled = !removed && (url || place.targetThreadID);
        row.perform = [commands, place] { commands.m_session->placesFlows().activatePlace(place); };
        break;
    case Command::fetchTitle:
        row.title = QStringLiteral("Fetch page title");
        row.enabled = !removed && fetchesTitle(url);
        row.perform = [commands, url] {
            if (url) {
                commands.m_session->places().fetchPlacePageTitle(*url);
            }
        };
        break;
    case Command::moveUp: {
        // In a draft of A, B and C, A cannot move up and C cannot move down. A lone Place is both
        // first and last, so both moves are disabled, each with its reason as the detail.
        const bool first = !draft.isEmpty() && draft.first().id == place.id;
        row.title = QStringLiteral("Move place up");
        row.shortcut = QStringLiteral("⌘↑");
        row.detail = first ? QStringLiteral("Already the first place.") : QString();
        row.enabled = editable && !first;
        row.perform = [commands, id = place.id] { commands.m_session->placesFlows().movePlace(id, -1); };
        break;
    }
    case Command::moveDown: {
        const bool last = !draft.isEmpty() && draft.last().id == place.id;
        row.title = QStringLiteral("Move place down");
        row.shortcut = QStringLiteral("⌘↓");
        row.detail = last ? QStringLiteral("Already the last place.") : QString();
        row.enabled = editable && !last;
        row.perform = [commands, id = place.id] { commands.m_session->placesFlows().movePlace(id, 1); };
        break;
    }
    case Command::remove:
        row.title = QStringLiteral("Remove place");
        row.shortcut = QStringLiteral("⌘⌫");
        // Goes through removePlace rather than straight to the flow, so that the focus is settled
        // as well.
        row.perform = [commands, id = place.id]() mutable { commands.removePlace(id); };
        break;
    case Command::restore:
        row.title = QStringLiteral("Restore place");
        row.shortcut = QStringLiteral("⌘⌫");
        // The editable default is false for a removed Place, so the condition is built anew with
        // removed the other way round.
        row.enabled = m_session->composer().canCompose() && removed;
        row.perform = [commands, id = place.id] {
            commands.m_session->placesFlows().restorePlace(id);
            commands.m_focus->setField(OverlayField::placeRow(id));
        };
        break;
    }
    return row;
}

void PlaceCommands::editSelectedPlace() {
    if (const std::optional<ThreadReference> place = selectedPlace()) {
        placeAction(Command::edit, *place).run();
    }
}

void PlaceCommands::copySelectedPlaceValue() {
    if (const std::optional<ThreadReference> place = selectedPlace()) {
        placeAction(Command::copy, *place).run();
    }
}

// When the Places panel is not showing, elsewhere is handed on as it is, even when empty.
void PlaceCommands::focusPlacesListOr(const std::optional<OverlayField>& elsewhere) {
    m_focus->setField(m_session->isShowing(OverlayTool::Panel::places) ? m_session->places().placesFocus()
                                                                       : elsewhere);
}

// The reset comes first because placesFocus must be read from the list as it stands afterwards.
void PlaceCommands::resetPlaces() {
    m_session->placesFlows().resetPlaces();
    focusPlacesListOr(OverlayField::status);
}

} // namespace vorla
