/*
 * Checks PlacesComparison against a plain reference that searches the lists anew for each
 * question. A seeded generator makes 400 pairs of saved and draft Places, and for each pair both
 * sides must agree on the displayed list and on which of its Places are changed or removed. The
 * reference relies on ids being unique within a list, which the generator ensures with one running
 * counter.
 */
#include "Features/Overlay/Session/Places/PlacesComparison.h"

#include "support/TestThreads.h"

#include <gtest/gtest.h>
#include <random>

namespace vorla::testing {
namespace {

// The comparison as the Places tool meant it from the start, one Place at a time: what the comparison
// made in one pass must say exactly the same.
struct PlaceByPlace {
    QList<ThreadReference> saved;
    QList<ThreadReference> draft;

    static bool holds(const QList<ThreadReference>& places, const QUuid& id) {
        return std::ranges::find(places, id, &ThreadReference::id) != places.end();
    }
    // Returns the ids found in both lists, in the order of `places`. Swapping the arguments gives
    // the same ids in the other list's order, which is how moves are found.
    static QList<QUuid> keptIDs(const QList<ThreadReference>& places, const QList<ThreadReference>& others) {
        QList<QUuid> ids;
        for (const ThreadReference& place : places) {
            if (holds(others, place.id)) {
                ids.append(place.id);
            }
        }
        return ids;
    }
    QList<ThreadReference> displayed() const {
        QList<ThreadReference> shown = draft;
        // Puts each removed Place back at its saved index, from the front, so that earlier ones
        // are already in place when a later index is used. With saved 1, 2, 3 and draft 3, 4, the
        // list grows from 3, 4 to 1, 3, 4 and then 1, 2, 3, 4.
        for (qsizetype index = 0; index < saved.size(); ++index) {
            if (!holds(draft, saved.at(index).id)) {
                shown.insert(std::min(index, shown.size()), saved.at(index));
            }
        }
        return shown;
    }
    bool hasChanges(const ThreadReference& place) const {
        // The whole Place is compared, so an added, removed or edited one is missing from one of
        // the lists. A move is judged among the kept Places alone: with saved 1, 2, 3 and draft 2,
        // 3, Place 2 is first among the kept in both and counts as unchanged, though its index
        // went from 1 to 0.
        return !saved.contains(place) || !draft.contains(place) ||
               keptIDs(saved, draft).indexOf(place.id) != keptIDs(draft, saved).indexOf(place.id);
    }
};

// Drafts as the Places tool makes them from the saved Places: some removed, some moved, some edited, some
// added, in every mix; the seed is fixed, so a failure repeats.
TEST(PlacesComparisonTest, SaysWhatComparingPlaceByPlaceSays) {
    std::mt19937 random(54);
    // Both bounds are included, and `low` must not exceed `high`.
    const auto pick = [&](qsizetype low, qsizetype high) {
        return std::uniform_int_distribution<qsizetype>(low, high)(random);
    };
    // Runs on across rounds and is used for added Places too, so an added Place never shares an id
    // with a saved one.
    int nextID = 1;
    for (int round = 0; round < 400; ++round) {
        PlaceByPlace reference;
        for (qsizetype count = pick(0, 7); count > 0; --count) {
            const int id = nextID++;
            reference.saved.append(place(fixedID(id), QString::number(id), QString()));
        }
        reference.draft = reference.saved;
        for (qsizetype steps = pick(0, 5); steps > 0; --steps) {
            QList<ThreadReference>& draft = reference.draft;
            // An empty draft would ask for the range 0 to -1, which the distribution does not
            // allow. The index 0 is then unused, as the cases that need a Place check for one
            // first.
            const qsizetype at = draft.isEmpty() ? 0 : pick(0, draft.size() - 1);
            switch (pick(0, 3)) {
            case 0:
                if (!draft.isEmpty()) {
                    draft.removeAt(at);
                }
                break;
            case 1:
                if (!draft.isEmpty()) {
                    draft.move(at, pick(0, draft.size() - 1));
                }
                break;
            case 2:
                if (!draft.isEmpty()) {
                    draft[at].label += QStringLiteral(" edited");
                }
                break;
            default:
                // The upper bound is the size itself, so a new Place can also go after the last
                // one.
                draft.insert(pick(0, draft.size()),
                             place(fixedID(nextID++), QStringLiteral("new"), QString()));
                break;
            }
        }
        const PlacesComparison comparison(reference.saved, reference.draft, false);
        ASSERT_EQ(comparison.displayed(), reference.displayed()) << "round " << round;
        for (const ThreadReference& shown : comparison.displayed()) {
            EXPECT_EQ(comparison.hasChanges(shown), reference.hasChanges(shown)) << "round " << round;
            EXPECT_EQ(comparison.isRemoved(shown.id), !PlaceByPlace::holds(reference.draft, shown.id));
        }
    }
}

} // namespace
} // namespace vorla::testing
