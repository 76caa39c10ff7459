#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"
#include "Features/Overlay/Session/OverlayTextInput.h"

#include <QList>
#include <QUuid>

namespace vorla {

class OverlayFocus;
class OverlaySession;

// The list's commands: its search and tag filters, the switches to the resolved and the snoozed threads,
// and the palette's rows while the list is up.
class ListCommands {
public:
    ListCommands(OverlaySession& session, OverlayFocus& focus);

    void setSearchInput(const OverlayTextInput& input);
    void removeFilter(const QUuid& tagID);
    void toggleResolvedThreads();
    void toggleSnoozedThreads();

    QList<OverlayAction> actions() const;

private:
    OverlaySession* m_session;
    OverlayFocus* m_focus;
};

} // namespace vorla
