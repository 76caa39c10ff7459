/*
 * Checks the contract between the focus object and the controls bound to it. setField() calls the
 * callback bound to a field on every request but emits fieldChanged only when the field differs,
 * while noteFocused() records a focus that a control already took and calls nothing. Bindings are
 * kept by kind of field, so one binding serves every Places row, and a binding made with an owner
 * can be released only by that owner.
 */
#include "Features/Overlay/Commands/OverlayFocus.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

TEST(OverlayFocusTest, MovingFocusAsksTheBoundTargetAndNoneClearsEveryField) {
    OverlayFocus focus;
    QList<OverlayField> focused;
    int cleared = 0;
    focus.bind(OverlayField::search, [&focused](const OverlayField& field) { focused.append(field); });
    focus.bind(OverlayField::place, [&focused](const OverlayField& field) { focused.append(field); });
    focus.bindNone([&cleared] { ++cleared; });
    QSignalSpy changes(&focus, &OverlayFocus::fieldChanged);

    focus.setField(OverlayField::search);
    // Asking for the held field again runs its callback a second time, giving two calls but still
    // one signal.
    focus.setField(OverlayField::search);
    EXPECT_EQ(focused.size(), 2) << "a control that lost the keyboard silently takes it again";
    EXPECT_EQ(changes.size(), 1) << "the field itself did not change";

    const QUuid place = QUuid::createUuid();
    // The binding made for the place kind receives this row too; the field passed along carries
    // the id that tells rows apart.
    focus.setField(OverlayField::placeRow(place));
    ASSERT_EQ(focused.size(), 3);
    EXPECT_EQ(focused.last().placeID, place) << "the Places row learns which Place";

    focus.setField(OverlayField::status);
    EXPECT_EQ(focus.field(), OverlayField::status) << "an unbound field still holds the focus";

    focus.setField(std::nullopt);
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(focus.field());
}

TEST(OverlayFocusTest, AControlTakingFocusByItselfIsRecordedWithoutMovingAnything) {
    OverlayFocus focus;
    int moves = 0;
    focus.bind(OverlayField::title, [&moves](const OverlayField&) { ++moves; });
    QSignalSpy changes(&focus, &OverlayFocus::fieldChanged);

    focus.noteFocused(OverlayField::title);
    EXPECT_EQ(focus.field(), OverlayField::title);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(changes.size(), 1);

    focus.unbind(OverlayField::title);
    // The title is already the held field, and a repeated request would still reach a bound
    // callback, so zero moves shows that the binding is gone.
    focus.setField(OverlayField::title);
    EXPECT_EQ(moves, 0);
}

TEST(OverlayFocusTest, PlacesRowsAreTheSameTargetOnlyForTheSamePlace) {
    const QUuid place = QUuid::createUuid();
    EXPECT_EQ(OverlayField::placeRow(place), OverlayField::placeRow(place));
    EXPECT_NE(OverlayField::placeRow(place), OverlayField::placeRow(QUuid::createUuid()));
    EXPECT_NE(OverlayField(OverlayField::search), OverlayField(OverlayField::title));
}

TEST(OverlayFocusTest, AViewReleasesOnlyTheBindingItStillOwns) {
    OverlayFocus focus;
    QObject leaving;
    QObject arriving;
    int arrivals = 0;
    focus.bind(OverlayField::place, &leaving, [](const OverlayField&) {});
    // The arriving view binds before the leaving one releases, as when one view replaces another.
    // The later binding replaces the earlier, and the late release must not remove it.
    focus.bind(OverlayField::place, &arriving, [&](const OverlayField&) { ++arrivals; });
    focus.release(OverlayField::place, &leaving);
    focus.setField(OverlayField::placeRow(QUuid::createUuid()));
    EXPECT_EQ(arrivals, 1) << "the view that came later keeps its binding";

    focus.release(OverlayField::place, &arriving);
    focus.setField(OverlayField::placeRow(QUuid::createUuid()));
    EXPECT_EQ(arrivals, 1);
}

} // namespace
} // namespace vorla::testing
