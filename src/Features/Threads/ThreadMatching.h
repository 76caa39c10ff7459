#pragma once

#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadModels.h"
#include "Foundation/Date.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace vorla {

class Calendar;
class ThreadSearchCache;

// The overlay's list: the threads of the current view (resolved or open, snoozed or not, carrying every
// filter tag) that match the query, in display order. With a cache the result is the same, only faster for a
// caller that searches the same list again (every keystroke).
QList<ThreadMatch> matchThreads(const ThreadList& threads, const QList<WorkTag>& tags, const QString& query,
                                const QList<QUuid>& tagIDs, bool resolvedOnly, bool snoozedOnly, Date now,
                                const Calendar& calendar, ThreadSearchCache* cache = nullptr);

} // namespace vorla
