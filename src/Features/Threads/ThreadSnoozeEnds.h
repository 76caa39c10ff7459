#pragma once

#include "Foundation/Date.h"

#include <optional>
#include <set>

namespace vorla {

class ThreadList;
struct WorkThread;

// The snooze ends of the open threads in order, kept up to date one thread at a time, so that the next end
// after a moment is found without walking every thread.
class ThreadSnoozeEnds {
public:
    ThreadSnoozeEnds() = default;
    explicit ThreadSnoozeEnds(const ThreadList& threads);

    // One thread changed from `before` to `after`.
    void replace(const WorkThread& before, const WorkThread& after);

    // The earliest snooze end of an open thread strictly after the moment.
    std::optional<Date> next(Date after) const;

private:
    void insert(const WorkThread& thread);
    void erase(const WorkThread& thread);

    std::multiset<Date> m_ends;
};

} // namespace vorla
