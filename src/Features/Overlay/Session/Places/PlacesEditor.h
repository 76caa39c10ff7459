#pragma once

#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Overlay/Session/Places/PlacesComparison.h"
#include "Features/Threads/ThreadModels.h"
#include "Foundation/Date.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace vorla {

class OverlaySession;
class PlaceEditorDraft;

// The Places of the thread in front of the user as the composer will save them: a draft against the saved
// Places, changed by the Places tool, the Place editor and pastes, every change a step the composer's draft
// history can take back; and what one Place does when chosen: open its link or linked thread, copy its value.
class PlacesEditor final : public QObject {
    Q_OBJECT

public:
    // Whether a pasted ticket link names a new thread after its ticket.
    enum class TicketTitle { prefill, leave };

    // The Places as a followed thread link leaves them behind, to return to.
    struct Snapshot {
        std::optional<QList<ThreadReference>> draft;
        std::optional<QUuid> preferredPlaceID;
    };

    explicit PlacesEditor(OverlaySession& session);

    // None while the Places are the saved ones.
    const std::optional<QList<ThreadReference>>& placesDraft() const { return m_draft; }
    // The draft, or the saved Places while there is none.
    QList<ThreadReference> draftReferences() const;
    // A draft step under the action name, unless the Places stay as they are; fetches the page titles of new
    // links.
    void updatePlacesDraft(const QList<ThreadReference>& references, const QString& actionName);
    // The draft as it is, with no step, no title fetch and no comparison: a draft step taken back, or none.
    void setDraft(const std::optional<QList<ThreadReference>>& draft);
    bool hasPlacesChanges() const;
    // The draft against the saved Places, for asking about many Places at once.
    PlacesComparison comparison() const;
    bool isPlaceRemoved(const QUuid& placeID) const;
    QList<ThreadReference> removedPlaces() const;
    // The draft with each removed Place back where it was saved, to be shown struck out.
    QList<ThreadReference> displayedPlaces() const;
    void restorePlace(const QUuid& placeID);
    void resetPlaces();

    // The Place the Places tool focuses first.
    const std::optional<QUuid>& preferredPlaceID() const { return m_preferredPlaceID; }
    std::optional<OverlayField> placesFocus() const;
    void showPlaces();
    void showReferenceEditor(const std::optional<ThreadReference>& reference);
    void closePlaceEditor();
    // The open Place editor's draft; null without one.
    PlaceEditorDraft* placeEditor() const;
    bool hasReferenceChanges() const;
    void cycleReferenceIcon();
    // Applies the Place editor to the draft and closes it; a thread link that cannot be linked keeps it open.
    [[nodiscard]] bool addReference();
    bool removeReference(const QUuid& placeID);
    void moveReference(const QUuid& placeID, qsizetype offset);

    bool pastePlaces(const QString& text, TicketTitle ticketTitle, Date date);
    // A thread link pasted over the composer or into the Places tool becomes a thread Place.
    bool pasteThreadLink(const QString& text, Date date);
    // A thread link typed into the Place editor's value names that thread; true when the value was a link.
    bool recognizeThreadInPlaceEditor();
    // Raised by pastes that add Places while the Places tool is closed: the Places control pulses.
    qint64 pasteRevision() const { return m_pasteRevision; }

    // A thread Place is named by its thread, a web Place by its fetched page title, else by its value as
    // shown, a look-alike host's punycode beside it.
    QString placeTitle(const ThreadReference& place) const;
    bool isThreadLinkUnavailable(const ThreadReference& place) const;
    void copyPlaceValue(const ThreadReference& place);
    // Follows a thread Place, opens a link, else copies the value.
    void activatePlace(const ThreadReference& place);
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
    // A draft equal to the saved Places is none.
    void setDraftReferences(const QList<ThreadReference>& references);
    void setPreferredPlaceID(const std::optional<QUuid>& id);
    void notePaste();

    OverlaySession& m_session;
    std::optional<QList<ThreadReference>> m_draft;
    std::optional<QUuid> m_preferredPlaceID;
    qint64 m_pasteRevision = 0;
};

} // namespace vorla
