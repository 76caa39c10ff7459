#pragma once

#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Overlay/Session/Tags/TagCycle.h"
#include "Features/Threads/TagCompletion.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

namespace vorla {

class OverlayStage;
class ThreadStore;

// Hashtags in the overlay: the completion of the tag being typed in the search or the title field, with Tab
// cycling through the suggestions, and the tags of the thread in front of the user. The session's tag flows
// write an accepted tag into its field: in the search field it filters the list; in the title it stays a
// hashtag until the thread is saved.
class TagEditor final : public QObject {
    Q_OBJECT

public:
    // What the editor reads of the fields it completes, which other features own.
    struct Fields {
        // The search or the title field's input; empty for any other field.
        std::function<OverlayTextInput(const OverlayField&)> input;
        // The tags filtering the list already.
        std::function<QList<QUuid>()> filterTagIDs;
        // The tags a new thread will get: its draft tags and its title's hashtags.
        std::function<QStringList()> newThreadTags;
    };

    // The store and the stage outlive the editor.
    TagEditor(const ThreadStore& store, const OverlayStage& stage, Fields fields);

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

    // A cycle runs in the field, which still holds what its last step wrote.
    bool isCycleCurrent(const OverlayField& field) const;
    // Tab: the running cycle at its next name, else a new one at the first suggestion; none without any.
    std::optional<TagCycle> nextCycle(const OverlayField& field) const;
    // The cycle's name has been written into its field.
    void continueCycle(TagCycle cycle);
    // A tag has been accepted into the field: no suggestions until the user types on.
    void noteAccepted(const OverlayField& field);
    // Escape: no suggestions until the field's text changes.
    void dismiss(const OverlayField& field);
    // Drops a cycle whose field no longer holds what the cycle left there, and a dismissal made for another
    // text than this one (none differs from every text).
    void resetCompletion(const std::optional<QString>& text);
    // No cycle and no dismissal.
    void forget();
    const std::optional<TagCycle>& runningCycle() const { return m_cycle; }
    const std::optional<QString>& dismissedCompletion() const { return m_dismissed; }

    // The open thread's tags, or those a new thread will get.
    QStringList assignedNames() const;

Q_SIGNALS:
    void changed();

private:
    void setCycle(const std::optional<TagCycle>& cycle);
    void setDismissed(const std::optional<QString>& text);

    const ThreadStore& m_store;
    const OverlayStage& m_stage;
    const Fields m_fields;
    std::optional<TagCycle> m_cycle;
    std::optional<QString> m_dismissed;
};

} // namespace vorla
