#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"
#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Threads/ThreadModels.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace vorla {

class OverlayFocus;
class OverlaySession;

// The commands of the composer's Places: the Places tool and the Place editor, the commands on one Place
// (shared by the palette, the Places rows' menus and the keys), and the palette's rows of both.
class PlaceCommands {
public:
    // The commands on one Place; the names are the ids of their palette rows.
    enum class Command { edit, copy, open, fetchTitle, moveUp, moveDown, remove, restore };
    static QString rowID(Command command);
    static std::optional<Command> command(QStringView rowID);

    PlaceCommands(OverlaySession& session, OverlayFocus& focus);

    void showPlaces();
    // The Place editor for that Place, or for a new one.
    void showEditor(const std::optional<ThreadReference>& place);
    // Applies the Place editor to the draft; a Place that cannot be applied keeps the editor open.
    void applyEditor();
    // Leaves the Place editor, or asks first when that would lose its changes.
    void cancelEditor();
    // Deletes the saved Place that the Place editor edits.
    void deleteEditedPlace();
    void cycleIcon();
    // The open Place editor's fields and icon; nothing while it is closed.
    void editLabel(const QString& label);
    void editValue(const QString& value);
    void chooseIcon(std::optional<PlaceIcon> icon);
    // A thread link pasted as the editor's value becomes a link to that thread.
    bool recognizeThreadInEditor();
    // A thread link pasted into the status becomes a Place of the draft instead.
    bool pasteThreadLink(const QString& text);
    void activate(const ThreadReference& place);
    void removePlace(const QUuid& id);
    void resetPlaces();

    // The Place whose Places row has focus; one pending removal counts.
    std::optional<ThreadReference> selectedPlace() const;
    void editSelectedPlace();
    void copySelectedPlaceValue();
    QList<OverlayAction> placeActions(const ThreadReference& place) const;
    OverlayAction placeAction(Command command, const ThreadReference& place) const;
    // The palette's rows while the Places tool is open (the undo and redo rows follow them) and while the
    // Place editor is.
    QList<OverlayAction> actions() const;
    QList<OverlayAction> editorActions() const;

private:
    // The Places list keeps focus while it is open.
    void focusPlacesListOr(const std::optional<OverlayField>& elsewhere);

    OverlaySession* m_session;
    OverlayFocus* m_focus;
};

} // namespace vorla
