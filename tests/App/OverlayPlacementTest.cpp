/*
 * Checks the overlay's geometry as arithmetic on rectangles, without opening a window. A visible
 * frame and a requested size give a placement: a frame plus the smallest and largest size allowed
 * there. A zoom key then turns the current size into a wanted one, or into nothing for other keys,
 * and the placement fits that back into the visible area. Which of several screens to use is
 * settled separately, by overlap with the active window.
 */
#include "App/OverlayPlacement.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

// A 1440 × 900 visible area: inset by 20 on each side it is 1400 × 860 with its middle at y = 450.
const QRectF largeScreen(0, 0, 1440, 900);

TEST(OverlayPlacementTest, OnAScreenThePanelIsCentredBelowItsTopLineAndLimitedToTheUsableArea) {
    struct Case {
        const char* name;
        QRectF visibleFrame;
        QSizeF requested;
        QSizeF minimum;
        QSizeF maximum;
        QRectF frame;
    };
    // On the large screen the top edge is 450 − 405 = 45 and the left edge (1440 − 700) / 2 = 370.
    // The usable area ends at y = 880, which leaves 880 − 45 = 835 as the largest height. On the
    // small screen 250 − 405 would lie above the usable area, so the top edge stops at 20.
    const Case cases[] = {
        {"designed size", largeScreen, {700, 540}, {590, 380}, {1000, 835}, {370, 45, 700, 540}},
        {"too tall", largeScreen, {700, 1200}, {590, 380}, {1000, 835}, {370, 45, 700, 835}},
        {"too small", largeScreen, {100, 100}, {590, 380}, {1000, 835}, {425, 45, 590, 380}},
        {"too wide", largeScreen, {3000, 540}, {590, 380}, {1000, 835}, {220, 45, 1000, 540}},
        // On a tall screen the top edge sits 405 above the middle instead of at the top.
        {"tall screen", {0, 0, 1920, 2000}, {700, 540}, {590, 380}, {1000, 900}, {610, 595, 700, 540}},
        // A screen smaller than the minimum lowers the minimum to what fits.
        {"small screen", {0, 0, 800, 500}, {700, 540}, {590, 380}, {760, 460}, {50, 20, 700, 460}},
        {"tiny screen", {0, 0, 540, 300}, {700, 540}, {500, 260}, {500, 260}, {20, 20, 500, 260}},
        // A second screen to the right, below the top of the first.
        {"offset screen", {1440, 100, 1440, 900}, {700, 540}, {590, 380}, {1000, 835}, {1810, 145, 700, 540}},
    };
    for (const Case& c : cases) {
        const OverlayPlacement placement = OverlayPlacement::onScreen(c.visibleFrame, c.requested);
        EXPECT_EQ(placement.minimumSize, c.minimum) << c.name;
        EXPECT_EQ(placement.maximumSize, c.maximum) << c.name;
        EXPECT_EQ(placement.frame, c.frame) << c.name;
    }
}

TEST(OverlayPlacementTest, ZoomKeysChangeTheHeightAroundTheTopEdgeWithinTheLimits) {
    const OverlayPlacement placement = OverlayPlacement::onScreen(largeScreen, OverlayPlacement::defaultSize);
    const auto press = [&](QRectF frame, QKeyCombination key) {
        const std::optional<QSizeF> size = OverlayPlacement::zoomedSize(key, frame.size());
        return size ? placement.resized(largeScreen, frame, *size) : frame;
    };
    QRectF frame = placement.frame;
    // A step is 60: 540 + 3 × 60 = 720, with the top edge staying at 45.
    for (int times = 0; times < 3; ++times) {
        frame = press(frame, Qt::ControlModifier | Qt::Key_Plus);
    }
    EXPECT_EQ(frame, QRectF(370, 45, 700, 720));
    frame = press(frame, Qt::ControlModifier | Qt::Key_Minus);
    EXPECT_EQ(frame, QRectF(370, 45, 700, 660));
    frame = press(frame, Qt::ControlModifier | Qt::Key_0);
    EXPECT_EQ(frame, QRectF(370, 45, 700, 540));
    // Five steps down would give 240, but the height stops at the minimum of 380; the twenty steps
    // up after it stop at 835 in the same way.
    for (int times = 0; times < 5; ++times) {
        frame = press(frame, Qt::ControlModifier | Qt::Key_Minus);
    }
    EXPECT_EQ(frame.height(), 380);
    for (int times = 0; times < 20; ++times) {
        frame = press(frame, Qt::ControlModifier | Qt::Key_Equal);
    }
    EXPECT_EQ(frame, QRectF(370, 45, 700, 835));

    // Restoring the designed width keeps the panel inside the usable area.
    EXPECT_EQ(placement.resized(largeScreen, {30, 45, 600, 540}, {1000, 540}), QRectF(20, 45, 1000, 540));
    // The frame's middle, x = 1350, would put the panel from 850 to 1850; moved left until it ends
    // at 1420, it starts at 420.
    EXPECT_EQ(placement.resized(largeScreen, {1300, 45, 100, 540}, {1000, 540}), QRectF(420, 45, 1000, 540));
}

TEST(OverlayPlacementTest, OnlyTheDesignedCombinationsAreZoomKeys) {
    const QSizeF size(700, 600);
    // Shift is accepted with plus, which many keyboard layouts put on a shifted key, but not with
    // equal or minus.
    const std::pair<QKeyCombination, std::optional<QSizeF>> cases[] = {
        {Qt::ControlModifier | Qt::Key_Plus, QSizeF(700, 660)},
        {Qt::ControlModifier | Qt::Key_Equal, QSizeF(700, 660)},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Plus, QSizeF(700, 660)},
        {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus, QSizeF(700, 660)},
        {Qt::ControlModifier | Qt::Key_Minus, QSizeF(700, 540)},
        {Qt::ControlModifier | Qt::Key_0, QSizeF(700, 540)},
        {Qt::ControlModifier | Qt::AltModifier | Qt::Key_Plus, std::nullopt},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Equal, std::nullopt},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Minus, std::nullopt},
        {QKeyCombination(Qt::Key_Plus), std::nullopt},
        {Qt::MetaModifier | Qt::Key_0, std::nullopt},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(OverlayPlacement::zoomedSize(key, size), expected) << key.toCombined();
    }
}

TEST(OverlayPlacementTest, TheScreenHoldingMostOfTheActiveWindowIsChosen) {
    // The second screen lies to the right of the first and the third below it. A window from x =
    // 1800 to 2600 has 120 of its width on the first and 680 on the second, so index 1 is chosen.
    const QList<QRectF> screens{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {0, 1080, 1920, 1080}};
    const std::pair<QRectF, std::optional<qsizetype>> cases[] = {
        {{100, 100, 800, 600}, 0},
        {{1800, 100, 800, 600}, 1},
        {{1000, 1000, 800, 600}, 2},
        // Equal parts: the earlier screen.
        {{1520, 100, 800, 600}, 0},
        // Off every screen: the first.
        {{5000, 5000, 100, 100}, 0},
    };
    for (const auto& [window, expected] : cases) {
        EXPECT_EQ(OverlayPlacement::screenContainingMostOf(screens, window), expected)
            << window.x() << "," << window.y();
    }
    // With no screens there is no first one to fall back on, hence no index.
    EXPECT_EQ(OverlayPlacement::screenContainingMostOf({}, {0, 0, 10, 10}), std::nullopt);
}

} // namespace
} // namespace vorla
