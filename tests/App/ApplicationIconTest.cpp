#include "App/ApplicationIcon.h"

#include <QImage>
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

} // namespace
} // namespace vorla
