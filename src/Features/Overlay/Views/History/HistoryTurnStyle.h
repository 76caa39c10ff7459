#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QColor>
#include <QPalette>
#include <QString>

namespace vorla {

class ImageResource;

// How the History names whose turn a status gave, wherever it shows it: "My turn" in orange with the
// your-turn image, "Waiting" in blue with the waiting image.
class HistoryTurnStyle {
public:
    static QString label(ThreadTurn turn);
    static QColor color(ThreadTurn turn, const QPalette& palette);
    static const ImageResource& image(ThreadTurn turn);
};

} // namespace vorla
