#pragma once

#include "Features/Overlay/Session/OverlayTextInput.h"
#include "Features/Threads/ThreadModels.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <algorithm>
#include <optional>

namespace vorla {

// The screen the overlay shows: the list, the new-thread screen or one thread's screen.
class OverlayScreen {
public:
    enum class Kind { list, create, detail };

    static OverlayScreen list() { return OverlayScreen(Kind::list, {}); }
    static OverlayScreen create() { return OverlayScreen(Kind::create, {}); }
    static OverlayScreen detail(const QUuid& threadID) { return OverlayScreen(Kind::detail, threadID); }

    Kind kind() const { return m_kind; }
    // The thread of a thread's screen; none on the list and the new-thread screen.
    std::optional<QUuid> detailID() const {
        return m_kind == Kind::detail ? std::optional(m_threadID) : std::nullopt;
    }

    friend bool operator==(const OverlayScreen&, const OverlayScreen&) = default;

private:
    OverlayScreen(Kind kind, const QUuid& threadID)
        : m_kind(kind)
        , m_threadID(threadID) {}

    Kind m_kind;
    QUuid m_threadID;
};

// The transient confirmation line. Every notice gets a new id, so two notices with the same text differ.
struct OverlayNotice {
    QUuid id;
    QString text;
    // The notice reports a change to the composer's draft that the draft history can take back.
    bool offersDraftUndo = false;

    static OverlayNotice make(const QString& text, bool offersDraftUndo = false) {
        return {QUuid::createUuid(), text, offersDraftUndo};
    }

    friend bool operator==(const OverlayNotice& first, const OverlayNotice& second);
};

// A clicked notification waiting to be opened; no thread stands for a notification that grouped several.
// No equality.
struct NotificationDestination {
    std::optional<QUuid> threadID;
};

// Moving a selection past either end of a list stops there (clamped) or goes on at the other end.
enum class Wrapping { clamped, wrapping };

// The index `offset` places from `index` in a list of `count` (at least one) items.
inline qsizetype steppedIndex(qsizetype index, qsizetype offset, qsizetype count, Wrapping wrapping) {
    const qsizetype target = index + offset;
    return wrapping == Wrapping::wrapping ? ((target % count) + count) % count
                                          : std::clamp<qsizetype>(target, 0, count - 1);
}

// Which way a step of undo goes: back (undo) or forth again (redo).
enum class UndoDirection { undo, redo };

// The questions the overlay asks before a destructive step.
enum class OverlayConfirmation { deleteThread, deleteStatus, discardPlace, discardHistory };

// The composer's status as a draft step saves it.
struct ComposerStatus {
    OverlayTextInput input;
    ThreadTurn turn = ThreadTurn::mine;
    bool reopening = false;
};

// One step of the composer's own undo history: whole snapshots to return to, never differences.
struct DraftHistoryEntry {
    // The Places draft to return to; none means the saved Places.
    std::optional<QList<ThreadReference>> places;
    // The composer status to return to; none when the step did not touch the status.
    std::optional<ComposerStatus> status;
    QString actionName;
    // The status text right after the step was taken, so undo knows whether the user has typed since.
    QString resultingText;
};

} // namespace vorla
