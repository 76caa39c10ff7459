#pragma once

#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"

#include <functional>
#include <memory>

namespace vorla {

class TagPicker;

// The actions palette's rows for the tag picker, under the header "Tags". The rows of hashtag suggestions
// belong to the screen they are typed on (PaletteRows::screenActions).
namespace tagToolActions {

// The selected row's toggle (or creation) first, then how to move and how to close. The rows hold on to the
// picker, which may be closed by the time one runs.
OverlayActionsRequest pickerRequest(std::shared_ptr<TagPicker> picker, std::function<void()> close);

} // namespace tagToolActions

} // namespace vorla
