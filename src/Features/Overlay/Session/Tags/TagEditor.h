#pragma once

#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Overlay/Session/Tags/TagCycle.h"
#include "Features/Threads/TagCompletion.h"
#include "Features/Threads/ThreadStoreError.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>

namespace vorla {

class OverlaySession;

// Hashtags in the overlay: the completion of the tag being typed in the search or the title field, with Tab
// cycling through the suggestions, and the tags of the thread in front of the user, which the tag picker
// toggles. A tag accepted in the search field filters the list; in the title it stays a hashtag until the
// thread is saved.
class TagEditor final : public QObject {
    Q_OBJECT

public:
    explicit TagEditor(OverlaySession& session);

    // The hashtag being typed at the caret of the search or the title field; none once dismissed for the
    // field's text.
    std::optional<TagCompletion> completion(const OverlayField& field) const;
    // The store's tags that complete it (in the search field, those not filtering yet), or the names of the
    // running cycle.
    QStringList suggestions(const OverlayField& field) const;
    // The title may create the typed tag: it completes no tag and names no tag yet.
    bool offersNewTag(const OverlayField& field) const;
    // The field has suggestions on screen: names to complete, or the offer to create the typed tag.
    bool showsSuggestions(const OverlayField& field) const;
    // Tab: writes the next suggestion into the field.
    void cycle(const OverlayField& field);
    // Return after cycling: keeps the name written. False when no cycle runs in the field.
    bool confirm(const OverlayField& field);
    void accept(const QString& name, const OverlayField& field);
    // Escape: no suggestions until the field's text changes.
    void dismiss(const OverlayField& field);
    // Drops a cycle whose field no longer holds what the cycle left there, and a dismissal made for another
    // text than this one (none differs from every text).
    void resetCompletion(const std::optional<QString>& text);
    // No cycle and no dismissal.
    void forget();
    const std::optional<TagCycle>& runningCycle() const { return m_cycle; }
    const std::optional<QString>& dismissedCompletion() const { return m_dismissed; }

    // The open thread's tags, or those a new thread will get: its draft tags and its title's hashtags.
    QStringList assignedNames() const;
    // The tag picker's toggle: on the open thread through the store, on a new thread in its draft.
    [[nodiscard]] std::expected<void, ThreadStoreError> toggle(const QString& name);

Q_SIGNALS:
    void changed();

private:
    OverlayTextInput fieldInput(const OverlayField& field) const;
    bool isCycleCurrent(const OverlayField& field) const;
    void setCycle(const std::optional<TagCycle>& cycle);
    void setDismissed(const std::optional<QString>& text);

    OverlaySession& m_session;
    std::optional<TagCycle> m_cycle;
    std::optional<QString> m_dismissed;
};

} // namespace vorla
