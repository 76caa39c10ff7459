/*
 * Renders the overlay's shared text fields, rows, keycaps and command hints together in one
 * window, once with a light and once with a dark palette. `grab` fills the text holders, builds
 * the widget tree, sizes it and returns the picture; the test saves both pictures and compares
 * their average lightness with fixed limits. The holders belong to the fixture because the fields
 * are bound to them, so they outlive the window, which is local to `grab`.
 */
#include "DesignSystem/CommandHint.h"
#include "DesignSystem/FloatingSurface.h"
#include "DesignSystem/MarkdownText.h"
#include "DesignSystem/SelectionBackground.h"
#include "DesignSystem/ShortcutKeycap.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"
#include "Features/Overlay/Views/Common/StatusTextEditor.h"
#include "Features/Overlay/Views/TextInputHolder.h"
#include "support/TestAppearance.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::TextInputHolder;

// A row of the list as the design draws it: the selection fill behind a title.
class GalleryRow : public QWidget {
public:
    // A layout installed on a widget makes the widgets added to it children of that widget, so the
    // label and the keycap are deleted with the row.
    GalleryRow(const QString& title, SelectionBackground::State state)
        : m_state(state) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::small) +
                                   spacing::margins(spacing::vertical, Spacing::xSmall));
        auto* label = new QLabel(title);
        // Without this, `QLabel` guesses the format and could render a title that looks like HTML
        // as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setFont(VorlaFont::system(13, QFont::Medium));
        layout->addWidget(label);
        // Takes up the spare width, which keeps the keycap at the trailing edge.
        layout->addStretch();
        layout->addWidget(new ShortcutKeycap(u"↩"_s));
    }

protected:
    // Qt paints a parent before its children, so the fill ends up behind the title and the keycap.
    // It covers the whole `rect()`, including the layout's margins.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        SelectionBackground::paint(painter, rect(), m_state, palette());
    }

private:
    // Set once by the constructor; a row in another state is another `GalleryRow`.
    SelectionBackground::State m_state;
};

class ViewsGalleryTest : public ::testing::Test {
protected:
    // The shared views and text controls together, as a card of the overlay shows them.
    QImage grab(const QPalette& palette) {
        // Assigned again on each call, so both pictures start from the same text with the caret at
        // its end.
        title.assign(OverlayTextInput::caretAtEnd(u"Launch review #design #q3"_s));
        status.assign(OverlayTextInput::caretAtEnd(u"Waiting on Dana for the numbers.\nThen ship it."_s));
        // On the stack and the root of the tree: the card and everything laid out in it are
        // destroyed when the picture has been taken.
        QWidget window;
        // Children inherit the palette of their parent, so setting it here reaches the controls
        // that set none of their own.
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(spacing::margins(Spacing::xLarge));
        auto* card = new FloatingSurface(CornerRadius::panel);
        outer->addWidget(card);
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(spacing::margins(Spacing::medium));
        layout->setSpacing(spacing::points(Spacing::small));

        layout->addWidget(new OverlayTextField(
            title.binding(),
            {u"Title"_s, u"Title"_s, VorlaFont::system(17, QFont::DemiBold), false, true, true}));
        // `search` is never assigned, so this field shows the holder's initial content, unlike the
        // title and the status.
        layout->addWidget(new OverlayTextField(
            search.binding(), {u"Search threads"_s, u"Search"_s, VorlaFont::system(15), true, true, false}));
        layout->addWidget(new StatusTextEditor(status.binding()));
        // One line with bold, code, a link, strikethrough and a literal HTML tag, so that each
        // kind of inline text appears in the picture.
        auto* markdown = new MarkdownText(
            u"Asked **Dana** to run `make numbers`, see [the plan](https://example.com/plan) ~~Friday~~ <b>as typed</b>"_s);
        markdown->setFont(VorlaFont::system(13));
        layout->addWidget(markdown);
        // Three rows for three states: both flags set, only the first set, and neither.
        layout->addWidget(new GalleryRow(u"Quarterly numbers"_s, {true, true, CornerRadius::row}));
        layout->addWidget(new GalleryRow(u"Hiring loop"_s, {true, false, CornerRadius::row}));
        layout->addWidget(new GalleryRow(u"Office move"_s, {false, false, CornerRadius::row}));
        // Created without a parent; `addLayout` below hands it to the card's layout. The stretch
        // puts "Back" on the left and the other two hints on the right.
        auto* footer = new QHBoxLayout;
        footer->setSpacing(spacing::points(Spacing::xxSmall));
        footer->addWidget(new CommandHint({u"Back"_s, u"esc"_s, std::nullopt, true, [] {}}));
        footer->addStretch();
        footer->addWidget(new CommandHint({u"Save"_s, u"⌘↩"_s, std::nullopt, true, [] {}}));
        footer->addWidget(new CommandHint({u"Actions"_s, u"⌘K"_s, std::nullopt, true, [] {}}));
        layout->addLayout(footer);

        // Wrapped text makes the height depend on the width. At the fixed width of 460 the layout
        // is asked for the matching height, and the size hint serves only when no such dependency
        // is reported.
        window.resize(460,
                      window.hasHeightForWidth() ? window.heightForWidth(460) : window.sizeHint().height());
        window.show();
        return window.grab().toImage();
    }

    TextInputHolder title;
    TextInputHolder search;
    TextInputHolder status;
};

// Averages every fourth pixel in both directions, which is enough for an overall light or dark
// verdict and reads about a sixteenth of the image. Each sample lies between 0 (black) and 1
// (white). The divisor is at least 1, so an empty image gives 0 instead of dividing by zero.
double meanLightness(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            sum += image.pixelColor(x, y).lightnessF();
        }
    }
    return sum / ((image.height() / 4 + 1) * (image.width() / 4 + 1));
}

// Saved next to the tests for review; the check is only that the appearance follows the palette.
TEST_F(ViewsGalleryTest, DrawsInTheLightAndTheDarkAppearance) {
    // `QImage::save` does not create directories, so this has to come first. The path is relative
    // to the working directory of the test run.
    QDir().mkpath(u"screenshots"_s);
    const QImage light = grab(testing::appearance(false));
    const QImage dark = grab(testing::appearance(true));
    EXPECT_TRUE(light.save(u"screenshots/design-light.png"_s));
    EXPECT_TRUE(dark.save(u"screenshots/design-dark.png"_s));
    // The limits leave a wide gap, so two pictures drawn alike cannot pass both checks.
    EXPECT_GT(meanLightness(light), 0.7);
    EXPECT_LT(meanLightness(dark), 0.3);
}

} // namespace
} // namespace vorla
