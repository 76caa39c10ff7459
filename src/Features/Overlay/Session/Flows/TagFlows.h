#pragma once

#include "Features/Overlay/Session/Flows/SessionParts.h"
#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Threads/ThreadStoreError.h"

#include <QString>
#include <expected>

namespace vorla {

// What the user does with tags: completing a hashtag in the search field (where it becomes a filter) or in
// the title (where it stays a hashtag until the thread is saved), and the tag picker's toggle.
class TagFlows {
public:
    explicit TagFlows(const SessionParts& parts);

    // Tab: writes the next suggestion into the field.
    void cycle(const OverlayField& field);
    // Return after cycling: keeps the name written. False when no cycle runs in the field.
    bool confirm(const OverlayField& field);
    void accept(const QString& name, const OverlayField& field);
    // On the open thread through the store, on a new thread in its draft tags.
    [[nodiscard]] std::expected<void, ThreadStoreError> toggleTag(const QString& name);

private:
    const SessionParts m_parts;
};

} // namespace vorla
