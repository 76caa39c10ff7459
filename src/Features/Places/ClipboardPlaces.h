#pragma once

#include "Features/Threads/ThreadModels.h"
#include "Foundation/Date.h"

#include <QList>
#include <QString>

namespace vorla {

// The Places that pasting a text creates: one per link it holds, or one note holding the whole text.
class ClipboardPlaces {
public:
    static QList<ThreadReference> references(const QString& text, Date addedAt);
};

} // namespace vorla
