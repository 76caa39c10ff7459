#pragma once

#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadModels.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

// How the Settings window lists tags: in the desktop's natural name order (numbers by value, case
// ignored), narrowed by a typed search, each with the number of threads that carry it.
namespace vorla::tagListing {

// The tags sorted by name, stably: tags whose names compare equal keep their order.
QList<WorkTag> sortedByName(QList<WorkTag> tags);

// The tags whose names hold the search text, ignoring case, sorted by name. White space around the text
// and "#" signs at either end are ignored; a text that leaves nothing lists every tag.
QList<WorkTag> visible(const QList<WorkTag>& tags, const QString& query);

// How many threads carry each tag, resolved and snoozed ones included; a tag on no thread is absent.
QHash<QUuid, qsizetype> threadCounts(const ThreadList& threads);

// "1 thread", "0 threads", "12 threads".
QString threadCountText(qsizetype count);

} // namespace vorla::tagListing
