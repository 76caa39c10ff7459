#pragma once

#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Overlay/Session/Places/PlacesComparison.h"
#include "Features/Threads/ThreadModels.h"
#include "Features/Threads/ThreadStoreError.h"
#include "Foundation/Date.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <expected>
#include <optional>

namespace vorla {

class OverlayStage;
class OverlayStatusLine;
class PlaceEditorDraft;
struct OverlaySessionServices;

// The Places of the thread in front of the user as the composer will save them: a draft against the saved
// Places, with the Place editor's draft open over it; and what one Place does when chosen: open its link,
// copy its value. The session's Places flows change the draft, each change a step the composer's draft
// history can take back.
class PlacesEditor final : public QObject {
    Q_OBJECT

public:
    // The Places as a followed thread link leaves them behind, to return to.
    struct Snapshot {
        std::optional<QList<ThreadReference>> draft;
        std::optional<QUuid> preferredPlaceID;
    };

    // The Places draft with the Place editor applied, and the action that names the step.
    struct PlaceEdit {
        QList<ThreadReference> places;
        QUuid placeID;
        QString actionName;
    };

    // The services, the stage and the status line outlive the editor.
    PlacesEditor(const OverlaySessionServices& services, const OverlayStage& stage,
                 OverlayStatusLine& status);

    // None while the Places are the saved ones.
    const std::optional<QList<ThreadReference>>& placesDraft() const { return m_draft; }
    // The draft, or the saved Places while there is none.
    QList<ThreadReference> draftPlaces() const;
    // The draft as it is, with no step, no title fetch and no comparison: a draft step taken back, or none.
    void setDraft(const std::optional<QList<ThreadReference>>& draft);
    // A draft equal to the saved Places is none; fetches the page titles of new links.
    void setDraftPlaces(const QList<ThreadReference>& places);
    bool hasPlacesChanges() const;
    // The draft against the saved Places, for asking about many Places at once.
    PlacesComparison comparison() const;
    bool isPlaceRemoved(const QUuid& placeID) const;
    QList<ThreadReference> removedPlaces() const;
    // The draft with each removed Place back where it was saved, to be shown struck out.
    QList<ThreadReference> displayedPlaces() const;

    // The Place the Places tool focuses first.
    const std::optional<QUuid>& preferredPlaceID() const { return m_preferredPlaceID; }
    void setPreferredPlaceID(const std::optional<QUuid>& id);
    std::optional<OverlayField> placesFocus() const;

    // The open Place editor's draft; null without one.
    PlaceEditorDraft* placeEditor() const;
    bool hasPlaceEditorChanges() const;
    void cyclePlaceIcon();
    // The draft with the Place editor's Place added or replaced; none when the edited Place has left the
    // draft, an error when the editor cannot be applied.
    std::expected<std::optional<PlaceEdit>, ThreadStoreError> applyPlaceEditor(Date date) const;
    // The thread a thread Place may link to from the draft (replacing the Place `replacing`); none after
    // setting the error line.
    std::optional<WorkThread> linkableThread(const QUuid& targetID, const std::optional<QUuid>& replacing);
    // A thread link typed into the Place editor's value names that thread; true when the value was a link.
    bool recognizeThreadInPlaceEditor();

    // Raised by pastes that add Places while the Places tool is closed: the Places control pulses.
    qint64 pasteRevision() const { return m_pasteRevision; }
    void notePaste();

    // A thread Place is named by its thread, a web Place by its fetched page title, else by its value as
    // shown, a look-alike host's punycode beside it.
    QString placeTitle(const ThreadReference& place) const;
    bool isThreadLinkUnavailable(const ThreadReference& place) const;
    // The value of a Place that is no thread link.
    void copyPlaceValue(const ThreadReference& place);
    // Also the links in a status's text. Closes the overlay once an application took the URL.
    void openPlaceURL(const QUrl& url);
    void fetchPlacePageTitle(const QUrl& url);

    Snapshot snapshot() const { return {m_draft, m_preferredPlaceID}; }
    void restore(const Snapshot& snapshot);

Q_SIGNALS:
    // The draft or the preferred Place.
    void changed();
    void pasted();

private:
    QList<ThreadReference> savedPlaces() const;

    const OverlaySessionServices& m_services;
    const OverlayStage& m_stage;
    OverlayStatusLine& m_status;
    std::optional<QList<ThreadReference>> m_draft;
    std::optional<QUuid> m_preferredPlaceID;
    qint64 m_pasteRevision = 0;
};

} // namespace vorla
