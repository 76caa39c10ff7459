#pragma once

#include "Features/Threads/ThreadMatching.h"

#include <QList>
#include <QString>

namespace vorla {

// The update the list copies: every listed thread as a line of plain text, grouped under whose turn it is.
class CopiedUpdate {
public:
    static QString text(const QList<ListedThread>& matches);
};

} // namespace vorla
