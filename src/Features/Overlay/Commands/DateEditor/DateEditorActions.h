#pragma once

#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"

#include <memory>

namespace vorla {

class ThreadDateEditor;

// The actions palette's rows for the reminder and snooze editor, under the header "Reminder" or "Snooze".
namespace dateEditorActions {

// Saving, removing the present value, the calendar or the field, and cancelling, in that order. The rows
// hold on to the editor, which may be closed by the time one runs.
OverlayActionsRequest request(const std::shared_ptr<ThreadDateEditor>& editor);

} // namespace dateEditorActions

} // namespace vorla
