#pragma once

#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace vorla {

class DateEditorCommands;
class HistoryCommands;
class ListCommands;
class OverlayFocus;
class OverlaySession;
class PaletteRows;
class PlaceCommands;
class TagCommands;
class ThreadCommands;

// What a key, a palette row and a button share when the operation moves the keyboard as well as changing
// the session: each command runs its session operations in a fixed order and then puts focus on the field
// that fits the new state. These are the moves every screen and tool shares; each feature's own commands
// are reached through it. Holds nothing of its own, so callers make one whenever they need it.
class OverlayCommands {
public:
    enum class Answer { cancel, destructive };

    OverlayCommands(OverlaySession& session, OverlayFocus& focus);

    ListCommands list() const;
    ThreadCommands thread() const;
    PlaceCommands places() const;
    HistoryCommands history() const;
    TagCommands tags() const;
    DateEditorCommands dateEditor() const;
    PaletteRows palette() const;

    // The status when the composer takes input, else no field.
    std::optional<OverlayField> composerFocus() const;
    // Focus on the field of the current screen and tool; changes nothing else.
    void focusCurrentSurface();
    void open(const QUuid& id);
    void create();
    // Escape: one step back, from an open question about edits down to hiding the overlay.
    void back();
    // A click beside the open tool's panel, or an Escape that none of its controls took: the reminder or
    // snooze editor closes, the tag picker too, and History and Places step back as Escape does (asking
    // first when an editor would lose its changes). Nothing without a tool.
    void dismissTool();
    // Either answer takes the pending question away; only the destructive one then does what it asked
    // about: deletes the thread or its latest status, or leaves the status or Place editor without saving.
    void answer(Answer answer);
    // A thread's screen whose thread the store no longer has (deleted meanwhile, or undone).
    bool threadIsGone() const;
    // What a key that would act on that thread does instead: says so on the error line, with the error
    // sound.
    void reportGoneThread();
    // The composer's draft steps first, then the store's saved changes.
    void step(UndoDirection direction);
    bool canStep(UndoDirection direction) const;
    std::optional<QString> stepName(UndoDirection direction) const;
    // The notice goes, unless a newer one took its place.
    void dismissNotice(const QUuid& noticeID);

private:
    void backFromHistory();
    void backFromThread();

    OverlaySession* m_session;
    OverlayFocus* m_focus;
};

} // namespace vorla
