#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"
#include "Features/Overlay/Session/OverlayField.h"

#include <QList>
#include <functional>
#include <optional>

namespace vorla {

class OverlaySession;
class TagPicker;

// The actions palette's rows for the two tag tools: the tag picker (under the header "Tags") and the
// suggestions of a hashtag being typed in the search or the title field.
namespace tagToolActions {

// The selected row's toggle (or creation) first, then how to move and how to close.
QList<OverlayAction> pickerActions(TagPicker& picker, std::function<void()> close);

// Suggestions show for the focused field: it completes a hashtag and offers names or a new tag.
bool hasSuggestions(const OverlaySession& session, const std::optional<OverlayField>& focused);
// Cycling (with names to cycle), confirming (while a cycle runs) and dismissing, for this field.
QList<OverlayAction> suggestionActions(OverlaySession& session, const OverlayField& field);

} // namespace tagToolActions

} // namespace vorla
