#include "Features/Overlay/Views/Places/PlaceEditorField.h"

#include "DesignSystem/ReduceMotion.h"

#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>

namespace vorla::testing {
namespace {

// The focus ring fades in and out over a moment; with reduce motion on it comes and goes at once.
TEST(PlaceEditorFieldTest, WithReduceMotionTheFocusRingComesAndGoesAtOnce) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        reduceMotion::setOn(reduced);
        const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
        PlaceEditorField field(new QLineEdit);
        field.resize(240, 48);
        // Left of the box, where only the ring is drawn.
        const QPoint onTheRing(1, field.height() / 2);
        const auto ringPixel = [&] { return field.grab().toImage().pixelColor(onTheRing); };
        const QColor without = ringPixel();

        field.setFocused(true);
        EXPECT_EQ(ringPixel() != without, reduced) << "the ring is there before any time has passed";
        field.setFocused(false);
        EXPECT_EQ(ringPixel(), without);
    }
}

} // namespace
} // namespace vorla::testing
