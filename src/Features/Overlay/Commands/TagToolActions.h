#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"

#include <QList>
#include <functional>

namespace vorla {

class TagPicker;

// The actions palette's rows for the tag picker, under the header "Tags". The rows of hashtag suggestions
// belong to the screen they are typed on (OverlayCommands::screenActions).
namespace tagToolActions {

// The selected row's toggle (or creation) first, then how to move and how to close.
QList<OverlayAction> pickerActions(TagPicker& picker, std::function<void()> close);

} // namespace tagToolActions

} // namespace vorla
