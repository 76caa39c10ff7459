/*
 * Checks the small shared widgets by what they paint, the size they ask for and how they answer
 * the mouse. render() draws a widget into a transparent picture, so the tests can tell painted
 * pixels from empty ones and read colours at chosen points; hover() and QTest::mouseClick() stand
 * in for the pointer. The Markdown tests share a fixture: show() has to come first, since it
 * creates the view and hooks up its link opener, and pointOn() then works out where to click.
 */
#include "DesignSystem/CommandHint.h"
#include "DesignSystem/FloatingSurface.h"
#include "DesignSystem/MarkdownText.h"
#include "DesignSystem/SelectionBackground.h"
#include "DesignSystem/ShortcutKeycap.h"
#include "DesignSystem/VorlaColor.h"
#include "support/TestAppearance.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;

QImage render(QWidget& widget) {
    // One image pixel per unit of the widget, so positions in the widget serve as pixel positions.
    // The widget needs its size before this.
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without DrawWindowBackground the areas a widget doesn't paint stay transparent; one with
    // autoFillBackground still fills its own.
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

void hover(QWidget& widget, bool inside) {
    if (inside) {
        // An event sent straight to the widget is handled before sendEvent() returns and doesn't
        // depend on where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
    }
}

// A card hides what lies under it in either look: its fill is the same over black as over white, and it
// covers fully, whether drawn on screen or into a picture.
TEST(FloatingSurfaceTest, HidesWhatLiesUnderIt) {
    for (const bool dark : {false, true}) {
        QList<QColor> fills;
        // A fill that let anything through would mix with the ground, and the two centre pixels
        // would differ.
        for (const QColor& ground : {QColor(Qt::black), QColor(Qt::white)}) {
            QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
            image.fill(ground);
            QPainter painter(&image);
            FloatingSurface::paint(painter, QRectF(image.rect()), CornerRadius::panel,
                                   testing::appearance(dark));
            painter.end();
            fills.append(image.pixelColor(60, 40));
        }
        EXPECT_EQ(fills.first(), fills.last()) << "dark " << dark;
        EXPECT_EQ(fills.first().alpha(), 255) << "dark " << dark;
    }
}

// The shadow falls below the card, inside the card's parent, follows the card wherever it goes and never
// takes a click meant for what lies beside the card.
TEST(FloatingSurfaceTest, CastsItsShadowBelowItselfWithoutTakingClicks) {
    QWidget parent;
    parent.resize(300, 200);
    parent.setPalette(testing::appearance(false));
    // Gives render() an opaque ground that the shadow can darken measurably.
    parent.setAutoFillBackground(true);
    // The parent owns the card and deletes it.
    auto* card = new FloatingSurface(CornerRadius::panel, &parent);
    card->setShadow({.opacity = 0.35, .blurRadius = 12, .offset = {0, 8}});
    // A shadow left behind at the first place would miss the points sampled around the second.
    for (const QRect& place : {QRect(40, 30, 120, 60), QRect(100, 80, 150, 70)}) {
        card->setGeometry(place);
        const QImage picture = render(parent);
        // The corner lies far from both places, so it shows the bare ground.
        const QColor ground = picture.pixelColor(5, 5);
        // QRect::bottom() is the last row inside, so for the first place this is 89 + 6 = 95:
        // outside the card, but within reach of a shadow moved down by 8.
        const QPoint below(place.center().x(), place.bottom() + 6);
        EXPECT_LT(picture.pixelColor(below).lightness(), ground.lightness() - 10) << "under the card";
        EXPECT_EQ(picture.pixelColor(place.center().x(), place.top() - 12), ground) << "none above it";
        // childAt() passes over widgets that are transparent to the mouse, but would return a
        // child that took clicks for the shadow.
        EXPECT_EQ(parent.childAt(below), nullptr) << "a click beside the card reaches the parent";
        EXPECT_EQ(parent.childAt(place.center()), card);
    }
    card->hide();
    // Hiding keeps the geometry, so the same spot below the card is read again.
    EXPECT_EQ(render(parent).pixelColor(card->geometry().center().x(), card->geometry().bottom() + 6),
              render(parent).pixelColor(5, 5))
        << "a hidden card casts no shadow";
}

TEST(ShortcutKeycapTest, ShowsLinuxKeyNamesInACapAtLeastTwentyPointsSquare) {
    const ShortcutKeycap enter(u"↩"_s);
    EXPECT_EQ(enter.text(), u"↩"_s);
    // 20 by 20 is the floor: a single narrow key gets a square cap, while a longer combination
    // grows in width alone.
    EXPECT_EQ(enter.sizeHint(), QSize(20, 20));

    const ShortcutKeycap combination(u"⌘⇧⌫"_s);
    // Modifier signs become words joined by plus signs; the sign of the key itself stays.
    EXPECT_EQ(combination.text(), u"Ctrl+Shift+⌫"_s);
    EXPECT_GT(combination.sizeHint().width(), 20);
    EXPECT_EQ(combination.sizeHint().height(), 20);
}

TEST(SelectionBackgroundTest, DrawsAFillOnlyWhenSelectedAndAnOutlineOnlyWhenProminent) {
    const auto pixels = [](SelectionBackground::State state) {
        // State takes selected, prominent and the corner radius, in that order. An alpha of 0 in
        // the picture means nothing was painted there.
        SelectionBackground background(state);
        background.resize(60, 24);
        const QImage image = render(background);
        // The middle of the left edge: on the outline. The centre: the fill only.
        return std::pair{image.pixelColor(0, 12), image.pixelColor(30, 12)};
    };
    // Prominence makes no difference without a selection.
    for (const bool prominent : {false, true}) {
        const auto [edge, centre] = pixels({false, prominent, CornerRadius::row});
        EXPECT_EQ(edge.alpha(), 0);
        EXPECT_EQ(centre.alpha(), 0);
    }
    const auto [plainEdge, plainCentre] = pixels({true, false, CornerRadius::row});
    EXPECT_GT(plainCentre.alpha(), 0);
    EXPECT_EQ(plainEdge.alpha(), plainCentre.alpha()) << "no outline around a plain selection";

    const auto [prominentEdge, prominentCentre] = pixels({true, true, CornerRadius::row});
    // The edge must be more than 40 of 255 more opaque than the fill, so that the outline clearly
    // stands out.
    EXPECT_GT(prominentEdge.alpha(), prominentCentre.alpha() + 40) << "an accent outline";
}

TEST(CommandHintTest, HelpTextNamesTheKeyInLinuxNames) {
    // The fields are title, key, icon, enabled and action.
    const CommandHint actions({u"Actions"_s, u"⌘K"_s, std::nullopt, true, [] {}});
    EXPECT_EQ(actions.keyText(), u"Ctrl+K"_s);
    EXPECT_EQ(actions.accessibleName(), u"Actions"_s);
    EXPECT_TRUE(actions.toolTip().contains(u"Actions (Ctrl+K)"_s)) << actions.toolTip().toStdString();

    const CommandHint noKey({u"Back"_s, QString(), std::nullopt, true, [] {}});
    EXPECT_TRUE(noKey.toolTip().contains(u"Back"_s));
    // With no key to name, the brackets have to go as well, not stay empty.
    EXPECT_FALSE(noKey.toolTip().contains(u"("_s));
    EXPECT_LT(noKey.sizeHint().width(), actions.sizeHint().width());

    // Help text is shown as text even when it looks like markup.
    const CommandHint markup({u"<b>x</b>"_s, QString(), std::nullopt, true, {}});
    // Qt reads a tool tip that looks like markup as rich text, so the angle brackets must arrive
    // escaped to be seen as typed.
    EXPECT_TRUE(markup.toolTip().contains(u"&lt;b&gt;x&lt;/b&gt;"_s)) << markup.toolTip().toStdString();
}

TEST(CommandHintTest, HighlightsAndActsOnlyWithAnEnabledAction) {
    // Declared before the container, so it outlives the button whose action refers to it.
    int runs = 0;
    QWidget container;
    auto* layout = new QVBoxLayout(&container);
    auto* button = new CommandHint({u"Save"_s, u"↩"_s, std::nullopt, true, [&runs] { ++runs; }});
    auto* label = new CommandHint({u"Label"_s, u"⌘K"_s, std::nullopt, true, {}});
    // Adding them to the layout hands both widgets to the container, which deletes them.
    layout->addWidget(button);
    layout->addWidget(label);
    container.show();

    hover(*button, true);
    EXPECT_TRUE(button->isHighlighted());
    hover(*button, false);
    EXPECT_FALSE(button->isHighlighted());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(runs, 1);

    hover(*label, true);
    EXPECT_FALSE(label->isHighlighted());
    // The label has no action to call, so the click must pass without effect.
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());

    // Disabled by its own flag, or inside a disabled container although its flag says enabled.
    button->setContent({u"Save"_s, u"↩"_s, std::nullopt, false, [&runs] { ++runs; }});
    hover(*button, true);
    EXPECT_FALSE(button->isHighlighted());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // The button's own flag is on again, which leaves the container as the one thing that disables
    // it.
    button->setContent({u"Save"_s, u"↩"_s, std::nullopt, true, [&runs] { ++runs; }});
    container.setEnabled(false);
    hover(*button, true);
    EXPECT_FALSE(button->isHighlighted());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // Still the one click from the start: neither disabled state let the action through.
    EXPECT_EQ(runs, 1);
}

TEST(CommandHintTest, ShowsItsIconInTheSecondaryStyleBeforeTheTitle) {
    // Equal titles and keys, so the widths can differ by the icon alone.
    CommandHint plain({u"Back to threads"_s, u"esc"_s, std::nullopt, true, [] {}});
    CommandHint withIcon({u"Back to threads"_s, u"esc"_s, ImageResource::vorlaBack(), true, [] {}});
    // 13 points of icon and the 6 between the row's items.
    EXPECT_EQ(withIcon.sizeHint().width(), plain.sizeHint().width() + 13 + 6);

    // render() takes its picture size from the widget, so the widget has to be at its full width
    // first.
    withIcon.resize(withIcon.sizeHint());
    const QImage image = render(withIcon);
    // rgb() drops the alpha, so a translucent label colour still matches the pixels drawn in it.
    const QRgb secondary = VorlaColor::secondaryLabel(withIcon.palette()).rgb();
    int iconPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Columns 0 to 18 end before the title begins, which keeps text of the same colour out of
        // the count.
        for (int x = 0; x < 6 + 13; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // An empty pixel reads as black and would count for a black label colour, hence the
            // check on alpha.
            iconPixels += pixel.alpha() > 0 && QColor::fromRgba(pixel.rgba()).rgb() == secondary ? 1 : 0;
        }
    }
    EXPECT_GT(iconPixels, 10);
}

class MarkdownTextTest : public ::testing::Test {
protected:
    void show(const QString& text) {
        view = std::make_unique<MarkdownText>(text);
        // The opener records addresses instead of opening them, so a test sees which links were
        // followed and how often.
        view->openLink = [this](const QUrl& url) { opened.append(url); };
        // The height is worked out for the same width of 400, so the wrapped text fits.
        view->resize(400, view->heightForWidth(400));
        view->show();
    }
    // A point on the first occurrence of a piece of the visible text, found by its place in one line.
    QPoint pointOn(const QString& piece) const {
        const QString shown = view->visibleText();
        const qsizetype start = shown.indexOf(piece);
        // Widths come from the view's font alone, and the text is taken to start at the left edge
        // of the first line. A piece behind bold text or on a second line could be missed.
        const QFontMetrics metrics(view->font());
        const int left = metrics.horizontalAdvance(shown.left(start));
        // Half the piece's width and half the line's height put the point in its middle, away from
        // neighbouring letters.
        return {left + metrics.horizontalAdvance(piece) / 2, metrics.height() / 2};
    }

    std::unique_ptr<MarkdownText> view;
    QList<QUrl> opened;
};

TEST_F(MarkdownTextTest, OpensALinkOnlyThroughItsOpenerWhenTheLinkIsClicked) {
    show(u"plain [docs](https://example.com/docs)"_s);
    ASSERT_EQ(view->visibleText(), u"plain docs"_s);
    // These letters begin the plain word in front of the link, so the opener must stay unused.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, pointOn(u"pl"_s));
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, pointOn(u"docs"_s));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://example.com/docs"_s)});
}

TEST_F(MarkdownTextTest, ShowsTypedMarkupAsTextAndKeepsLineBreaks) {
    show(u"<b>not bold</b>\n# not a heading"_s);
    EXPECT_EQ(view->visibleText(), u"<b>not bold</b>\n# not a heading"_s);
    EXPECT_EQ(view->accessibleName(), view->visibleText());
    const int oneLine = QFontMetrics(view->font()).height();
    // The text is short enough for a width of 400, so the second line's height has to come from
    // the line break being kept.
    EXPECT_GE(view->heightForWidth(400), 2 * oneLine);
}

} // namespace
} // namespace vorla
