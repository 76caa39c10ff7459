#include "App/ApplicationIcon.h"

#include "App/OverlayPanel.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

namespace vorla {
namespace {

// The window icon holds one bitmap per size of the icon theme, each drawn at its size rather than scaled.
TEST(ApplicationIconTest, HoldsEverySizeADesktopAsksFor) {
    const QIcon icon = applicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    }
    const QImage small = icon.pixmap(QSize(16, 16), 1.0).toImage();
    ASSERT_EQ(small.size(), QSize(16, 16));
    // The mark fills its square, with the corners cut round.
    EXPECT_EQ(small.pixelColor(8, 8).alpha(), 255);
    EXPECT_EQ(small.pixelColor(0, 0).alpha(), 0);
}

// The overlay is shown at every summon, and the window manager reads its icon again each time: it carries
// the sizes a window switcher draws, not the large ones.
TEST(ApplicationIconTest, TheOverlaysWindowCarriesOnlyTheSmallSizes) {
    const OverlayPanel panel(QRect(0, 0, 680, 440));
    const QList<QSize> sizes = panel.windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(64, 64)));
    EXPECT_FALSE(std::ranges::any_of(sizes, [](const QSize& size) { return size.width() > 64; }));
}

} // namespace
} // namespace vorla
