#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"
#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"
#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Overlay/Session/OverlayTextInput.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorla {

class OverlayFocus;
class OverlaySession;

// The commands of tags: the tag picker's opening and closing and what the user does in it (nothing while it
// is closed), hashtag completion in the search and title fields, and the palette's rows of both.
class TagCommands {
public:
    TagCommands(OverlaySession& session, OverlayFocus& focus);

    // Only for an existing thread or a new one.
    void showPicker();
    void closePicker();
    void editPickerInput(const OverlayTextInput& input);
    // Adds the named tag to the thread or takes it off, creating a new one first.
    void togglePickerTag(const QString& name);
    void toggleSelectedPickerTag();
    OverlayActionsRequest pickerActions() const;
    // The suggested name completes the hashtag typed in the focused field.
    void acceptSuggestion(const QString& name);

    // Tag completion is offered in the focused search or title field.
    std::optional<OverlayField> suggestionField() const;
    QList<OverlayAction> suggestionActions(const OverlayField& field) const;

private:
    OverlaySession* m_session;
    OverlayFocus* m_focus;
};

} // namespace vorla
