#pragma once

#include <QString>
#include <optional>

namespace vorla {

// Recognises pasted links to Linear and Jira issues, so a new thread can start titled after its ticket.
class TicketLink {
public:
    // "ENG-42: Fix login" for a Markdown link to the issue titled so, "ENG-42: " for the bare link; none
    // unless the text holds exactly one link and it is an issue link.
    static std::optional<QString> suggestedTitle(const QString& text);
};

} // namespace vorla
