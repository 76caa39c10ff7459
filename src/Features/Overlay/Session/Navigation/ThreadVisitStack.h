#pragma once

#include "Features/Overlay/Session/Navigation/ThreadVisit.h"

#include <QList>
#include <QUuid>
#include <functional>
#include <optional>

namespace vorla {

// The screens left by following thread links, most recent last, to return to in turn. No equality.
class ThreadVisitStack {
public:
    const QList<ThreadVisit>& visits() const { return m_visits; }
    bool isEmpty() const { return m_visits.isEmpty(); }

    void push(const ThreadVisit& visit) { m_visits.append(visit); }
    void clear() { m_visits.clear(); }
    // The most recent visit that still leads somewhere: a thread's screen whose thread `exists`, or any
    // other screen. It leaves the stack, and so do the newer visits whose thread is gone. None when no visit
    // leads anywhere, which leaves the stack empty.
    std::optional<ThreadVisit> pop(const std::function<bool(const QUuid&)>& exists);
    // Whether some visit left the screen of a thread that `matches`.
    bool leftThread(const std::function<bool(const QUuid&)>& matches) const;

private:
    QList<ThreadVisit> m_visits;
};

} // namespace vorla
