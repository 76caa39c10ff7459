/*
 * Checks the suggestions view on its own, first its height rule and then its content. Content is
 * replaced as a whole through setContent, which switches between the line that offers a new tag
 * and a list of names. A click on a row reports its name through the callback given to the
 * constructor.
 */
#include "Features/Overlay/Views/Tags/TagSuggestionsView.h"

#include "Features/Overlay/Views/Tags/TagRowList.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Gives distinct names from tag0 on, so an index in a test also tells the name.
QStringList names(int count) {
    QStringList made;
    for (int i = 0; i < count; ++i) {
        made.append(u"tag%1"_s.arg(i));
    }
    return made;
}

// A row is 31 high and heights are whole rows: ten names in 142 get four rows, 4 * 31 = 124, and
// three names in 80 get two, 62. Spare room is not filled, as one name in 400 still takes 31.
TEST(TagSuggestionsViewTest, ShowsUpToFourRowsWithinTheRoomButOneAtLeast) {
    const struct {
        int maximumHeight;
        int count;
        int height;
    } cases[] = {{142, 2, 62}, {142, 10, 124}, {400, 1, 31}, {80, 3, 62}, {40, 1, 31}, {40, 10, 31}};
    for (const auto& c : cases) {
        EXPECT_EQ(TagSuggestionsView::listHeight(c.maximumHeight, c.count), c.height)
            << c.maximumHeight << " " << c.count;
    }
}

TEST(TagSuggestionsViewTest, OffersCreationAloneOrRowsThatAcceptOnAClick) {
    QStringList accepted;
    TagSuggestionsView view([&accepted](const QString& name) { accepted.append(name); });
    view.resize(200, 200);
    view.setContent(
        {.names = {}, .showsCreation = true, .maximumHeight = 300, .selectedIndex = std::nullopt});
    view.show();
    const QLabel* creation = view.findChild<QLabel*>();
    EXPECT_TRUE(creation->isVisible());
    EXPECT_EQ(creation->text(), u"Create new tag"_s);
    EXPECT_FALSE(view.list().isVisible());

    // The same view is given new content, so this also shows that the creation line goes away
    // again.
    view.setContent(
        {.names = {u"ui"_s, u"ux"_s}, .showsCreation = false, .maximumHeight = 300, .selectedIndex = 1});
    EXPECT_FALSE(creation->isVisible());
    const TagRowList& list = view.list();
    ASSERT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), u"Use tag ux"_s);
    EXPECT_TRUE(list.selectionModel()->isSelected(list.model()->index(1, 0)))
        << "the cycled row reads as selected";

    // Row rectangles are in the viewport's coordinates, so the click goes to the viewport and not
    // to the list.
    const QRect second = list.visualRect(list.model()->index(1, 0));
    QTest::mouseClick(const_cast<TagRowList&>(list).viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(accepted, QStringList{u"ux"_s});
}

// At 31 a row, the seventh spans 186 to 217, past the view's height of 200, so it can only be seen
// after scrolling. The scroll bar is checked as well, to show that the list moved.
TEST(TagSuggestionsViewTest, TheCycledRowScrollsIntoView) {
    TagSuggestionsView view([](const QString&) {});
    view.resize(200, 200);
    view.show();
    view.setContent({.names = names(10), .showsCreation = false, .maximumHeight = 300, .selectedIndex = 0});
    const TagRowList& list = view.list();
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);
    view.setContent({.names = names(10), .showsCreation = false, .maximumHeight = 300, .selectedIndex = 6});
    const QRect seventh = list.visualRect(list.model()->index(6, 0));
    EXPECT_TRUE(list.viewport()->rect().contains(seventh)) << "row 7 at " << seventh.y();
    EXPECT_GT(list.verticalScrollBar()->value(), 0);
}

} // namespace
} // namespace vorla::testing
