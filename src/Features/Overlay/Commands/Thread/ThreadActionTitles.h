#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QString>

namespace vorla {

// The titles of the rows that act on one thread, alike on the list and on the thread's screen.
namespace threadActionTitles {

QString reminder(const WorkThread& thread);
QString snooze(const WorkThread& thread, Date now);
QString resolve(const WorkThread& thread);
// The row that hands the turn to the other side.
QString switchTurn(ThreadTurn turn);

} // namespace threadActionTitles

} // namespace vorla
