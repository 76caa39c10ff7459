#pragma once

#include "Features/Overlay/Session/DraftHistory.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Overlay/Session/OverlayTool.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace vorla {

// The state of the thread the user left by following a thread link, restored when they return. No equality.
struct ThreadVisit {
    OverlayScreen screen = OverlayScreen::list();
    OverlayTextInput title;
    // The stored title when the screen was an existing thread's, to tell an unedited title from an edited
    // one.
    std::optional<QString> savedTitle;
    QString titleBeforeEditing;
    OverlayTextInput status;
    ThreadTurn turn = ThreadTurn::mine;
    bool reopening = false;
    std::optional<QList<ThreadReference>> places;
    DraftHistory draftHistory;
    // The very tool that was open, with its editor draft.
    std::optional<OverlayTool> tool;
    // The thread Place that was followed, focused on return.
    std::optional<QUuid> preferredPlaceID;
    std::optional<QUuid> selectedID;
    std::optional<ReviewPosition> reviewPosition;
    bool historyExpanded = false;
    QStringList draftTagNames;
};

} // namespace vorla
