#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QHash>
#include <QList>
#include <QUuid>

namespace vorla {

// The draft's Places against the saved ones, compared once so that asking about every Place costs no more
// than reading them: which saved Places the draft removes, which Places it adds, edits or moves, and the
// list the Places tool shows.
class PlacesComparison {
public:
    // On the new-thread screen there are no saved Places, and every Place is new.
    PlacesComparison(QList<ThreadReference> saved, QList<ThreadReference> draft, bool isNewThread);

    bool isRemoved(const QUuid& placeID) const;
    // The saved Places the draft no longer holds, in their saved order.
    QList<ThreadReference> removed() const;
    // The draft with each removed Place back where it was saved, to be shown struck out.
    const QList<ThreadReference>& displayed() const { return m_displayed; }
    // New, edited, removed or moved among the Places kept. Adding or removing other Places alone does not
    // move a Place; a changed order among the kept ones does.
    bool hasChanges(const ThreadReference& place) const;

private:
    QList<ThreadReference> m_saved;
    QList<ThreadReference> m_draft;
    bool m_isNewThread;
    QHash<QUuid, qsizetype> m_savedIndices;
    QHash<QUuid, qsizetype> m_draftIndices;
    // Each kept Place's place among the kept ones, in the saved order and in the draft's.
    QHash<QUuid, qsizetype> m_savedKeptRanks;
    QHash<QUuid, qsizetype> m_draftKeptRanks;
    QList<ThreadReference> m_displayed;
};

} // namespace vorla
