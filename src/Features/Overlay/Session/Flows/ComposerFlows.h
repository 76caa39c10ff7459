#pragma once

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/SessionParts.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Threads/ThreadReminder.h"
#include "Foundation/Date.h"

#include <optional>

namespace vorla {

class NavigationFlows;

// What the user does with what they wrote: saving a status (a new thread's first), resolving, snoozing,
// reminders, renaming and deleting, each through the store and reported on the status line, and the
// composer's draft, its Places included, reset or stepped back.
class ComposerFlows {
public:
    // The navigation flows outlive these.
    ComposerFlows(const SessionParts& parts, NavigationFlows& navigation);

    // On an existing thread: a status, a turn, reopening or Places that the next save would store.
    bool hasStatusDraft() const;
    // What the user has typed over the open thread, before a store change.
    ThreadComposer::Edits edits() const;
    bool canSave() const;
    // Creates the new thread or adds the update, then steps back to the list or shows the saved thread.
    [[nodiscard]] bool saveStatus(Date date);
    // Resolves the open (on the list, the selected) thread, or starts reopening a resolved one.
    [[nodiscard]] bool resolveThread(Date date);
    [[nodiscard]] bool snoozeThread(const std::optional<Date>& until, Date date);
    [[nodiscard]] bool setReminder(const std::optional<ThreadReminder>& reminder);
    // Saves an edited title of the open thread; true when there was nothing to save.
    [[nodiscard]] bool renameThread();
    void deleteThread();
    // On the new-thread screen: the title's words become the status, its hashtags the draft tags.
    void useTitleAsStatus();
    bool canResetComposer() const;
    // A draft step: no status, the turn of the thread, no reopening, no Places changes.
    void resetComposer();
    // False, changing nothing, while an editor or the History keeps undo to itself or no step is left.
    [[nodiscard]] bool stepDraft(UndoDirection direction);

private:
    const SessionParts m_parts;
    NavigationFlows& m_navigation;
};

} // namespace vorla
