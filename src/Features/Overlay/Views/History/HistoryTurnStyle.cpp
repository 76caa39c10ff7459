/*
 * Maps a thread's turn to the words, colour and image the History shows for it. A turn other than
 * mine takes the waiting words and image, while the colour comes from the style shared with the
 * thread detail.
 */
#include "Features/Overlay/Views/History/HistoryTurnStyle.h"

#include "DesignSystem/ImageResource.h"
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"

namespace vorla {

QString HistoryTurnStyle::label(ThreadTurn turn) {
    return turn == ThreadTurn::mine ? QStringLiteral("My turn") : QStringLiteral("Waiting");
}

QColor HistoryTurnStyle::color(ThreadTurn turn, const QPalette& palette) {
    return ThreadDetailControlsStyle::turnColor(turn, palette);
}

const ImageResource& HistoryTurnStyle::image(ThreadTurn turn) {
    return turn == ThreadTurn::mine ? ImageResource::vorlaYourTurn() : ImageResource::vorlaWaiting();
}

} // namespace vorla
