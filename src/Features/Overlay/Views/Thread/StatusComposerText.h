#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>
#include <optional>

namespace vorla {

// What the status composer says about the responsibility after saving, relative to the open thread's
// current turn (none on the new-thread screen): keeping it reads neutral, changing it names the change.
class StatusComposerText {
public:
    static QString responsibilityLabel(ThreadTurn turn, std::optional<ThreadTurn> current);
    static QColor selectionColor(ThreadTurn turn, std::optional<ThreadTurn> current, const QPalette& palette);
    // The choice that keeps the current turn comes first.
    static QList<ThreadTurn> optionOrder(std::optional<ThreadTurn> current);
    static QString placeholder(bool reopening, bool creating);
};

} // namespace vorla
