// The palette's rows of the Places tool and of the Place editor.

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/Places/PlaceCommands.h"
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"

namespace vorla {

// The rows depend on the focus as well as on the draft: the commands on a single Place appear when
// its row is focused, between the add row and the reset rows. The closures hold copies of the
// command objects, so they do not rely on this instance staying alive.
QList<OverlayAction> PlaceCommands::actions() const {
    // The lambda that captures this copy is mutable because showEditor is not const.
    PlaceCommands self = *this;
    OverlayCommands commands(*m_session, *m_focus);
    const bool canCompose = m_session->composer().canCompose();
    QList<OverlayAction> rows{
        {QStringLiteral("addPlace"),
         QStringLiteral("Add place"),
         QStringLiteral("⌘N"),
         {},
         canCompose,
         [self]() mutable { self.showEditor(std::nullopt); }},
    };
    if (const std::optional<ThreadReference> place = selectedPlace()) {
        rows.append(placeActions(*place));
    }
    // The reset rows are left out when the draft cannot be composed, whereas the add row stays
    // listed but disabled.
    if (canCompose) {
        rows.append(commands.thread().resetActions());
    }
    // The informational rows are given no closure. They tell the user about keys that the Places
    // key steps handle, so a change to those keys has to be made here too.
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

// Without a draft canApply is false, so the apply row is disabled and shows its hint.
QList<OverlayAction> PlaceCommands::editorActions() const {
    PlaceCommands self = *this;
    const PlaceEditorDraft* draft = m_session->places().placeEditor();
    const bool canApply = draft && draft->canApply();
    QList<OverlayAction> rows{
        {QStringLiteral("savePlace"), QStringLiteral("Apply to draft"), QStringLiteral("↩"),
         canApply ? QString() : QStringLiteral("Enter a title or value first."), canApply,
         [self]() mutable { self.applyEditor(); }},
    };
    // A thread link is named by its thread: it has no value to switch to and no icon of its own.
    if (!draft || !draft->targetThreadID()) {
        rows.append({QStringLiteral("icon"),
                     QStringLiteral("Cycle icon"),
                     QStringLiteral("⇧⌘I"),
                     {},
                     true,
                     [self]() mutable { self.cycleIcon(); }});
        rows.append(OverlayAction::informational(QStringLiteral("fields"),
                                                 QStringLiteral("Switch between title and value"),
                                                 QStringLiteral("⇥ / ⇧⇥")));
        // Shares its title with the row above because ⇧↩ and ⇥ both end in switchPlaceField; the
        // ids differ to keep the rows apart.
        rows.append(OverlayAction::informational(QStringLiteral("return"),
                                                 QStringLiteral("Switch between title and value"),
                                                 QStringLiteral("⇧↩")));
    }
    // The same test as in deleteEditedPlace: a new Place has no id yet, so the row would have
    // nothing to delete.
    if (draft && draft->placeID()) {
        rows.append({QStringLiteral("deletePlace"),
                     QStringLiteral("Delete place"),
                     QStringLiteral("⌘⌫"),
                     {},
                     true,
                     [self]() mutable { self.deleteEditedPlace(); }});
    }
    // Stays enabled even with unsaved changes, since cancelEditor itself decides whether to ask
    // first.
    rows.append({QStringLiteral("cancel"),
                 QStringLiteral("Cancel editing"),
                 QStringLiteral("esc"),
                 {},
                 true,
                 [self]() mutable { self.cancelEditor(); }});
    return rows;
}

} // namespace vorla
