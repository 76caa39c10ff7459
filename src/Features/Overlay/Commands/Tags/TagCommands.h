#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"
#include "Features/Overlay/Session/OverlayField.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorla {

class OverlayFocus;
class OverlaySession;

// The commands of tags: the tag picker's opening and closing, hashtag completion in the search and title
// fields, and the palette's rows while completion is offered.
class TagCommands {
public:
    TagCommands(OverlaySession& session, OverlayFocus& focus);

    // Only for an existing thread or a new one.
    void showPicker();
    void closePicker();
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
