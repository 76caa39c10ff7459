// The palette's rows of the Places tool, the Place editor and tag completion, one list each; screenActions()
// picks the open tool's. The History's rows are in OverlayCommandsHistory.cpp; the reminder, snooze and tag
// editors hand the palette rows of their own instead.

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Flows/TagFlows.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"

namespace vorla {

// The length of the list depends on the state. Without composing and without a selection there are
// five rows, with addPlace disabled. With composing possible and an https Place selected there are
// fourteen: one to add, seven for the Place, two resets, three hints and the way back.
QList<OverlayAction> OverlayCommands::placesActions() const {
    OverlayCommands commands = *this;
    const bool canCompose = m_session->composer().canCompose();
    QList<OverlayAction> rows{
        {QStringLiteral("addPlace"),
         QStringLiteral("Add place"),
         QStringLiteral("⌘N"),
         {},
         canCompose,
         [commands] { commands.m_session->placesFlows().showPlaceEditor(std::nullopt); }},
    };
    // The selected Place's rows come from the same builder as its menu, so titles, shortcuts and
    // disabled states agree in both.
    if (const std::optional<ThreadReference> place = selectedPlace()) {
        rows.append(placeActions(*place));
    }
    // The resets are left out entirely when composing is not possible, whereas addPlace stays
    // visible but disabled.
    if (canCompose) {
        rows.append(composerResetActions());
    }
    // Informational rows document keys and are given no action. The keys themselves are handled
    // elsewhere, so a changed binding has to be repeated in these texts.
    rows.append(OverlayAction::informational(QStringLiteral("navigate"), QStringLiteral("Select a place"),
                                             QStringLiteral("↑↓ / J K")));
    rows.append(OverlayAction::informational(QStringLiteral("numberedLinks"),
                                             QStringLiteral("Open or copy a numbered place"),
                                             QStringLiteral("1–9")));
    rows.append(OverlayAction::informational(QStringLiteral("paste"), QStringLiteral("Paste places"),
                                             QStringLiteral("⌘V"),
                                             QStringLiteral("Add clipboard links or a note to this draft.")));
    rows.append({QStringLiteral("back"),
                 QStringLiteral("Back to status"),
                 QStringLiteral("⌘P / esc"),
                 {},
                 true,
                 [commands]() mutable { commands.back(); }});
    return rows;
}

// Tolerates a missing draft: saving is then disabled, the icon and field rows are still listed,
// and there is no delete row. A new ordinary Place gives five rows, an existing one six, and an
// existing thread link three: save, delete and cancel.
QList<OverlayAction> OverlayCommands::placeEditorActions() const {
    OverlayCommands commands = *this;
    const PlaceEditorDraft* draft = m_session->places().placeEditor();
    // The detail text is tied to this flag, so the hint about a title or value appears exactly
    // when the save row is disabled.
    const bool canApply = draft && draft->canApply();
    QList<OverlayAction> rows{
        {QStringLiteral("savePlace"), QStringLiteral("Apply to draft"), QStringLiteral("↩"),
         canApply ? QString() : QStringLiteral("Enter a title or value first."), canApply,
         [commands]() mutable { commands.addReference(); }},
    };
    // A thread link is named by its thread: it has no value to switch to and no icon of its own.
    if (!draft || !draft->targetThreadID()) {
        rows.append({QStringLiteral("icon"),
                     QStringLiteral("Cycle icon"),
                     QStringLiteral("⇧⌘I"),
                     {},
                     true,
                     [commands] { commands.m_session->places().cyclePlaceIcon(); }});
        // Two hints share one title because two different keys do the same thing. Their IDs must
        // stay distinct so the rows can be told apart.
        rows.append(OverlayAction::informational(QStringLiteral("fields"),
                                                 QStringLiteral("Switch between title and value"),
                                                 QStringLiteral("⇥ / ⇧⇥")));
        rows.append(OverlayAction::informational(QStringLiteral("return"),
                                                 QStringLiteral("Switch between title and value"),
                                                 QStringLiteral("⇧↩")));
    }
    // A draft without a place ID has nothing in the list to delete, so it can be cancelled but not
    // deleted.
    if (draft && draft->placeID()) {
        rows.append({QStringLiteral("deletePlace"),
                     QStringLiteral("Delete place"),
                     QStringLiteral("⌘⌫"),
                     {},
                     true,
                     [commands]() mutable { commands.deleteEditedReference(); }});
    }
    rows.append({QStringLiteral("cancel"),
                 QStringLiteral("Cancel editing"),
                 QStringLiteral("esc"),
                 {},
                 true,
                 [commands]() mutable { commands.cancelReference(); }});
    return rows;
}

// Returns the field that tag completion currently applies to, or nullopt when there is none. Both
// conditions must hold: the focus is on a search or title field, and the tag editor is showing
// suggestions for that same field.
std::optional<OverlayField> OverlayCommands::tagSuggestionField() const {
    const std::optional<OverlayField>& focused = m_focus->field();
    if (!focused || (focused->kind != OverlayField::search && focused->kind != OverlayField::title)) {
        return std::nullopt;
    }
    return m_session->tags().showsSuggestions(*focused) ? focused : std::nullopt;
}

// Expects a field such as tagSuggestionField() returns. The lambdas keep a copy of it, so a row
// acts on the field it was built for even if the focus has moved by the time it runs.
QList<OverlayAction> OverlayCommands::tagSuggestionActions(const OverlayField& field) const {
    OverlayCommands commands = *this;
    const TagEditor& tags = m_session->tags();
    QList<OverlayAction> rows;
    // Cycling and confirming are tested separately, so both rows, either one or neither may
    // appear. Dismissal is added in every case, which keeps the list from being empty.
    if (!tags.suggestions(field).isEmpty()) {
        rows.append({QStringLiteral("cycleTag"),
                     QStringLiteral("Cycle matching tags"),
                     QStringLiteral("⇥"),
                     {},
                     true,
                     [commands, field] { commands.m_session->tagFlows().cycle(field); }});
    }
    // Until a cycle is running no tag has been picked, so there is nothing for the return key to
    // confirm and the row is left out.
    if (tags.runningCycle()) {
        rows.append({QStringLiteral("confirmTag"),
                     QStringLiteral("Confirm tag"),
                     QStringLiteral("↩"),
                     {},
                     true,
                     [commands, field] { commands.m_session->tagFlows().confirm(field); }});
    }
    rows.append({QStringLiteral("dismissTags"),
                 QStringLiteral("Dismiss tag suggestions"),
                 QStringLiteral("esc"),
                 {},
                 true,
                 [commands, field] { commands.m_session->tags().dismiss(field); }});
    return rows;
}

} // namespace vorla
