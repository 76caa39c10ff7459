/*
 * Holds the design system's radii, spacings, colours and rounded shapes to fixed expectations. The
 * colour tests pass in palettes with a chosen window and highlight colour, so the results do not
 * hang on the desktop's theme. Translucent tokens are checked as a base colour plus an opacity,
 * named colours by comparing their light and dark values, and shapes by probing points inside and
 * outside the path.
 */
#include "DesignSystem/CornerRadius.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"

#include <QPalette>
#include <gtest/gtest.h>

namespace vorla {
namespace {

// Sets just the two roles these tests vary; the others keep the default palette's colours. Tests
// that do not look at the accent can leave the highlight out.
QPalette paletteWithWindow(const QColor& window, const QColor& highlight = QColor(0, 122, 255)) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Highlight, highlight);
    return palette;
}

// There is no rounding to the nearest radius: 10 lies between defined values and 12.5 is half a
// point off one, and both give nullopt.
TEST(CornerRadiusTest, IsFoundOnlyByItsExactPoints) {
    EXPECT_EQ(cornerRadius::fromRawValue(12), CornerRadius::panel);
    EXPECT_EQ(cornerRadius::fromRawValue(4), CornerRadius::keycap);
    EXPECT_EQ(cornerRadius::fromRawValue(20), CornerRadius::hero);
    EXPECT_EQ(cornerRadius::fromRawValue(10), std::nullopt);
    EXPECT_EQ(cornerRadius::fromRawValue(12.5), std::nullopt);
}

TEST(SpacingTest, PadsOnlyTheEdgesAsked) {
    // QMargins takes left, top, right, bottom, so a horizontal 6 fills the first and third values.
    EXPECT_EQ(spacing::margins(spacing::horizontal, Spacing::xSmall), QMargins(6, 0, 6, 0));
    EXPECT_EQ(spacing::margins(spacing::vertical, Spacing::xxxSmall), QMargins(0, 2, 0, 2));
    EXPECT_EQ(spacing::margins(Spacing::medium), QMargins(12, 12, 12, 12));
    EXPECT_EQ(spacing::margins(Qt::TopEdge, Spacing::none), QMargins());
}

TEST(VorlaColorTest, FollowsTheAppearanceOnlyThroughItsBase) {
    const QPalette light = paletteWithWindow(QColor(236, 236, 236));
    const QPalette dark = paletteWithWindow(QColor(30, 30, 30));
    // The expectations below rest on these two grounds being told apart, so the test stops here if
    // they are not.
    ASSERT_FALSE(VorlaColor::isDark(light));
    ASSERT_TRUE(VorlaColor::isDark(dark));

    // QColor::rgb() reports full opacity whatever the colour's alpha, so this compares the
    // channels alone and the opacity is checked separately.
    EXPECT_EQ(VorlaColor::selection(dark).rgb(), QColor(Qt::white).rgb());
    // The tolerance is about one step of an 8-bit channel, 1/255 or roughly 0.0039.
    EXPECT_NEAR(VorlaColor::selection(dark).alphaF(), 0.08, 0.004);
    EXPECT_EQ(VorlaColor::selection(light).rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(VorlaColor::selection(light).alphaF(), 0.08, 0.004);
}

TEST(VorlaColorTest, EachTokenHasItsBaseAndOpacity) {
    // Differs from the helper's default highlight, so an accent token has to take its colour from
    // this palette to pass.
    const QColor accent(10, 132, 255);
    const QPalette palette = paletteWithWindow(QColor(250, 250, 250), accent);
    struct Case {
        const char* name;
        QColor color;
        QColor base;
        double opacity;
    };
    // The window colour is light, hence the black base of the neutral tokens; the last two take
    // the highlight instead.
    const Case cases[] = {
        {"subtleFill", VorlaColor::subtleFill(palette), Qt::black, 0.035},
        {"controlFill", VorlaColor::controlFill(palette), Qt::black, 0.055},
        {"selection", VorlaColor::selection(palette), Qt::black, 0.08},
        {"divider", VorlaColor::divider(palette), Qt::black, 0.07},
        {"border", VorlaColor::border(palette), Qt::black, 0.12},
        {"accentSelection", VorlaColor::accentSelection(palette), accent, 0.12},
        {"focusBorder", VorlaColor::focusBorder(palette), accent, 0.5},
    };
    for (const Case& token : cases) {
        EXPECT_EQ(token.color.rgb(), token.base.rgb()) << token.name;
        // Colours keep 16 bits per channel, so the designed opacity survives to well under a step of 8 bits.
        EXPECT_NEAR(token.color.alphaF(), token.opacity, 0.002) << token.name;
    }
}

TEST(VorlaColorTest, NamedColoursHaveALightAndADarkValue) {
    const QPalette light = paletteWithWindow(QColor(236, 236, 236));
    const QPalette dark = paletteWithWindow(QColor(30, 30, 30));
    using Named = QColor (*)(const QPalette&);
    for (const Named named :
         {&VorlaColor::orange, &VorlaColor::red, &VorlaColor::yellow, &VorlaColor::blue}) {
        // The two values may share a lightness, as the comparison below allows, but they may not
        // be the same colour.
        EXPECT_NE(named(light), named(dark));
        EXPECT_EQ(named(light).alpha(), 255);
        // On the light ground the light value is the deeper one, so thin symbols and text keep their
        // contrast.
        EXPECT_LE(named(light).lightnessF(), named(dark).lightnessF());
    }
}

// With a radius of 12 the corner's arc is centred on (12, 12). The point (1, 1) is about 15.6 away
// from it and so is cut off, while (50, 0.5) lies under the straight top edge and stays inside.
TEST(RoundedShapeTest, StaysInsideItsRectangleAndCutsTheCorners) {
    const QRectF rect(0, 0, 100, 40);
    const QPainterPath path = RoundedShape::path(rect, CornerRadius::panel);
    EXPECT_TRUE(rect.contains(path.boundingRect()));
    EXPECT_TRUE(path.contains(QPointF(50, 20)));
    EXPECT_FALSE(path.contains(QPointF(1, 1)));
    EXPECT_TRUE(path.contains(QPointF(50, 0.5)));

    // A radius larger than the shape allows still yields a closed shape inside it: a pill.
    const QPainterPath pill = RoundedShape::path(QRectF(0, 0, 30, 10), CornerRadius::hero);
    // The hero radius is 20, but a shape 10 high has room for 5 at most.
    EXPECT_TRUE(QRectF(0, 0, 30, 10).contains(pill.boundingRect()));
    EXPECT_TRUE(pill.contains(QPointF(15, 5)));
}

} // namespace
} // namespace vorla
