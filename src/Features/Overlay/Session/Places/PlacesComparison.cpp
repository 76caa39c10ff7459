/*
 * Compares a thread's saved Places with the draft ones by id. The constructor indexes both lists,
 * ranks the Places they share and merges them into one list for display that still shows the
 * removed ones; the queries then only read these results.
 */
#include "Features/Overlay/Session/Places/PlacesComparison.h"

namespace vorla {

namespace {

// Each Place's index by id; the first holds where two share one.
QHash<QUuid, qsizetype> indicesByID(const QList<ThreadReference>& places) {
    QHash<QUuid, qsizetype> indices;
    indices.reserve(places.size());
    for (qsizetype index = 0; index < places.size(); ++index) {
        if (!indices.contains(places.at(index).id)) {
            indices.insert(places.at(index).id, index);
        }
    }
    return indices;
}

// The rank among the Places of `places` that `others` holds too, in the order of `places`.
QHash<QUuid, qsizetype> keptRanks(const QList<ThreadReference>& places,
                                  const QHash<QUuid, qsizetype>& others) {
    QHash<QUuid, qsizetype> ranks;
    for (const ThreadReference& place : places) {
        // Counting only shared Places keeps additions and removals from looking like moves: if A,
        // B, C becomes A, C, then C has rank 1 on both sides although its index went from 2 to 1.
        if (others.contains(place.id) && !ranks.contains(place.id)) {
            ranks.insert(place.id, ranks.size());
        }
    }
    return ranks;
}

} // namespace

// Members initialize in the order the class declares them, so the lists must be declared before
// the indices and the indices before the ranks.
PlacesComparison::PlacesComparison(QList<ThreadReference> saved, QList<ThreadReference> draft,
                                   bool isNewThread)
    : m_saved(std::move(saved))
    , m_draft(std::move(draft))
    , m_isNewThread(isNewThread)
    , m_savedIndices(indicesByID(m_saved))
    , m_draftIndices(indicesByID(m_draft))
    , m_savedKeptRanks(keptRanks(m_saved, m_draftIndices))
    , m_draftKeptRanks(keptRanks(m_draft, m_savedIndices)) {
    // Each removed Place goes back to its saved index, or to the end where the list is shorter.
    m_displayed.reserve(m_draft.size() + m_saved.size());
    qsizetype nextDraft = 0;
    for (qsizetype index = 0; index < m_saved.size(); ++index) {
        if (!isRemoved(m_saved.at(index).id)) {
            continue;
        }
        // Draft Places fill the slots ahead of a removed one. Saved A, B, C, D and draft A, D, X:
        // A is placed, then B at 1 and C at 2, and the rest follows as D, X.
        while (m_displayed.size() < index && nextDraft < m_draft.size()) {
            m_displayed.append(m_draft.at(nextDraft++));
        }
        m_displayed.append(m_saved.at(index));
    }
    m_displayed.append(m_draft.sliced(nextDraft));
}

bool PlacesComparison::isRemoved(const QUuid& placeID) const {
    return !m_draftIndices.contains(placeID);
}

QList<ThreadReference> PlacesComparison::removed() const {
    QList<ThreadReference> removed;
    for (const ThreadReference& place : m_saved) {
        if (isRemoved(place.id)) {
            removed.append(place);
        }
    }
    return removed;
}

bool PlacesComparison::hasChanges(const ThreadReference& place) const {
    if (m_isNewThread) {
        return true;
    }
    const auto saved = m_savedIndices.constFind(place.id);
    const auto drafted = m_draftIndices.constFind(place.id);
    // The Place passed in may be the saved or the drafted version, so it must equal both to count
    // as unchanged.
    if (saved == m_savedIndices.cend() || drafted == m_draftIndices.cend() || m_saved.at(*saved) != place ||
        m_draft.at(*drafted) != place) {
        return true;
    }
    // Same content, so only the order is left: from A, B, C to A, C, B, both B (1 to 2) and C (2
    // to 1) count as changed, A does not.
    return m_savedKeptRanks.value(place.id) != m_draftKeptRanks.value(place.id);
}

} // namespace vorla
