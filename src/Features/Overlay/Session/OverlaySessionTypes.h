#pragma once

#include "Features/Overlay/Session/OverlayTextInput.h"
#include "Features/Threads/ThreadMatching.h"
#include "Features/Threads/ThreadModels.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <variant>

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

// A token of the search field: a filter tag or one of the two list switches.
struct SearchFilter {
    enum class Kind { tag, resolved, snoozed };

    Kind kind = Kind::tag;
    QUuid tagID;

    static SearchFilter tag(const QUuid& id) { return {Kind::tag, id}; }
    static SearchFilter resolved() { return {Kind::resolved, {}}; }
    static SearchFilter snoozed() { return {Kind::snoozed, {}}; }

    friend bool operator==(const SearchFilter&, const SearchFilter&) = default;
};

inline size_t qHash(const SearchFilter& filter, size_t seed = 0) {
    return qHashMulti(seed, static_cast<int>(filter.kind), filter.tagID);
}

// Where a thread stood in the list when the user took it up: its index among the matches of its own section,
// or, while a text query was active, its index in the whole match list. No equality.
struct ReviewPosition {
    struct Section {
        ThreadSection section = ThreadSection::yourTurn;
        qsizetype index = 0;
    };
    struct Search {
        qsizetype index = 0;
    };

    std::variant<Section, Search> value;

    // Where the thread stands among the matches; a typed query makes it a search position. None when the
    // thread is not listed.
    static std::optional<ReviewPosition> of(const QList<ListedThread>& matches, const QUuid& id,
                                            bool searching);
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
    std::optional<QList<ThreadReference>> references;
    // The composer status to return to; none when the step did not touch the status.
    std::optional<ComposerStatus> status;
    QString actionName;
    // The status text right after the step was taken, so undo knows whether the user has typed since.
    QString resultingText;
};

} // namespace vorla
