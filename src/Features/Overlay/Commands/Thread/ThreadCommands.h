#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"
#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Overlay/Session/OverlayTextInput.h"
#include "Features/Threads/ThreadModels.h"

#include <QList>
#include <QUrl>
#include <optional>

namespace vorla {

class OverlayFocus;
class OverlaySession;

// The commands of a thread's screen and the new-thread screen: the composer's title, status and turn, its
// saves and resets, the thread's reminder, snooze, resolution and deletion, and the palette's rows while
// such a screen is up.
class ThreadCommands {
public:
    enum class Dismissal { keepOpen, dismiss };

    ThreadCommands(OverlaySession& session, OverlayFocus& focus);

    void setTitleInput(const OverlayTextInput& input);
    void setStatusInput(const OverlayTextInput& input);
    void setTurn(ThreadTurn turn);
    // Keeps focus in the title when the rename fails.
    void finishTitleEditing();
    // Puts back the saved title.
    void cancelTitleEditing();
    // On the new-thread screen: the title becomes the status, which takes the keyboard.
    void useTitleAsStatus();
    // Whether Return would save: an open tool with input of its own holds the composer's save back.
    bool canSave() const;
    void save(Dismissal dismissal);
    void resolve();
    void removeReminder();
    void removeSnooze();
    // The question before the open thread is deleted, whichever key, row or button asks it.
    void askToDeleteThread();
    // The composer's own draft step, as the notice's undo button offers it.
    void restoreDraft(UndoDirection direction);
    // A link in a status: a thread link opens that thread, any other its URL.
    void openStatusLink(const QUrl& url);
    void resetComposer();

    QList<OverlayAction> actions() const;
    // Resetting the Places changes and the whole composer, as the thread's screen and the Places offer them.
    QList<OverlayAction> resetActions() const;
    OverlayAction copyThreadAction() const;

private:
    QList<OverlayAction> threadActions(const WorkThread& thread) const;
    QList<OverlayAction> fieldActions() const;

    OverlaySession* m_session;
    OverlayFocus* m_focus;
};

} // namespace vorla
