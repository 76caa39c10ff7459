#pragma once

#include "Features/Overlay/Session/Flows/SessionParts.h"
#include "Features/Threads/ThreadModels.h"
#include "Foundation/Date.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace vorla {

class NavigationFlows;

// What the user does with the Places of the thread in front of them: the Places tool and the Place editor,
// changes of the draft (each a step the composer's draft history can take back), pastes, and choosing a
// Place, which follows a thread link, opens a link or copies a value.
class PlacesFlows {
public:
    // Whether a pasted ticket link names a new thread after its ticket.
    enum class TicketTitle { prefill, leave };

    // The navigation flows outlive these.
    PlacesFlows(const SessionParts& parts, NavigationFlows& navigation);

    // A draft step under the action name, unless the Places stay as they are; fetches the page titles of new
    // links.
    void updatePlacesDraft(const QList<ThreadReference>& places, const QString& actionName);
    void restorePlace(const QUuid& placeID);
    void resetPlaces();
    bool removePlace(const QUuid& placeID);
    void movePlace(const QUuid& placeID, qsizetype offset);

    void showPlaces();
    void showPlaceEditor(const std::optional<ThreadReference>& place);
    void closePlaceEditor();
    // Applies the Place editor to the draft and closes it; a thread link that cannot be linked keeps it open.
    [[nodiscard]] bool savePlace();

    bool pastePlaces(const QString& text, TicketTitle ticketTitle, Date date);
    // A thread link pasted over the composer or into the Places tool becomes a thread Place.
    bool pasteThreadLink(const QString& text, Date date);

    // Follows a thread Place, opens a link, else copies the value.
    void activatePlace(const ThreadReference& place);
    // A thread Place copies a link to its thread.
    void copyPlaceValue(const ThreadReference& place);

private:
    const SessionParts m_parts;
    NavigationFlows& m_navigation;
};

} // namespace vorla
