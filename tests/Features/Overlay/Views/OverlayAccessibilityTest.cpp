#include "ActiveOverlayFixture.h"
#include "support/AccessibilityTree.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// What a screen reader reads of the overlay, screen by screen.
class OverlayAccessibilityTest : public ActiveOverlayTest {
protected:
    void SetUp() override {
        first = makeThread(u"Offsite"_s, ThreadTurn::mine, now.addingSeconds(-7200));
        second = makeThread(u"Budget review"_s, ThreadTurn::theirs, now.addingSeconds(-3600));
        build({first, second});
    }

    AccessibilityTree tree() const {
        settle();
        return AccessibilityTree(*view);
    }

    WorkThread first;
    WorkThread second;
};

TEST_F(OverlayAccessibilityTest, TheListsRowsAreSelectableAndTheSelectedOneSaysSo) {
    const AccessibilityTree list = tree();
    ASSERT_TRUE(list.find(u"Threads"_s));
    int selectable = 0;
    QStringList selected;
    for (const AccessibleNode& row : list.withRole(QAccessible::ListItem)) {
        selectable += row.state.selectable ? 1 : 0;
        if (row.state.selected) {
            selected.append(row.name);
        }
    }
    EXPECT_GE(selectable, 2);
    ASSERT_EQ(selected.size(), 1);
    press(Keystroke{Qt::Key_Down});
    QStringList after;
    for (const AccessibleNode& row : tree().withRole(QAccessible::ListItem)) {
        if (row.state.selected) {
            after.append(row.name);
        }
    }
    ASSERT_EQ(after.size(), 1);
    EXPECT_NE(after, selected);
}

TEST_F(OverlayAccessibilityTest, AThreadScreenCoversTheListAndOffersTheTurnAsAnOptionGroup) {
    press(Keystroke{Qt::Key_Return});
    const AccessibilityTree thread = tree();
    EXPECT_FALSE(thread.find(u"Threads"_s)) << "the covered list is still read";
    const std::optional<AccessibleNode> group = thread.find(u"Responsibility after saving"_s);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->role, QAccessible::Grouping);
    int checked = 0;
    const QList<AccessibleNode> options = thread.withRole(QAccessible::RadioButton);
    EXPECT_EQ(options.size(), 2);
    for (const AccessibleNode& option : options) {
        EXPECT_TRUE(option.state.checkable) << option.name.toStdString();
        checked += option.state.checked ? 1 : 0;
    }
    EXPECT_EQ(checked, 1);
    const std::optional<AccessibleNode> focused = AccessibilityTree::focused();
    ASSERT_TRUE(focused);
    EXPECT_FALSE(focused->name.isEmpty()) << "focus on an unnamed element of role " << focused->role;

    press(Keystroke{Qt::Key_Escape});
    EXPECT_TRUE(tree().find(u"Threads"_s)) << "the list stays hidden after going back";
}

// A tool's panel covers the thread's screen: the card under it is not read, and the keyboard lands on a
// control a screen reader can name.
TEST_F(OverlayAccessibilityTest, AnOpenToolHidesTheCardAndFocusesANamedControl) {
    const struct {
        const char* name;
        Keystroke key;
    } cases[] = {
        {"reminder", {Qt::Key_R, Qt::ControlModifier}},
        {"History", {Qt::Key_H, Qt::ControlModifier}},
    };
    for (const auto& test : cases) {
        press(Keystroke{Qt::Key_Return});
        press(test.key);
        ASSERT_TRUE(session->tool()) << test.name;
        const AccessibilityTree screen = tree();
        EXPECT_FALSE(screen.find(u"Status update"_s)) << test.name << ": the covered composer is still read";
        const std::optional<AccessibleNode> focused = AccessibilityTree::focused();
        ASSERT_TRUE(focused) << test.name;
        EXPECT_FALSE(focused->name.isEmpty())
            << test.name << ": focus on an unnamed element of role " << focused->role;
        session->setTool(std::nullopt);
        press(Keystroke{Qt::Key_Escape});
    }
}

TEST_F(OverlayAccessibilityTest, AResolvedThreadsScreenFocusesANamedControl) {
    build({resolvedThread(first, now.addingSeconds(-60))});
    session->navigation().open(first.id);
    ASSERT_TRUE(tree().find(u"This thread is resolved."_s));
    ASSERT_TRUE(tree().find(u"Reopen with a status"_s));
    const std::optional<AccessibleNode> focused = AccessibilityTree::focused();
    ASSERT_TRUE(focused);
    EXPECT_FALSE(focused->name.isEmpty()) << "focus on an unnamed element of role " << focused->role;
}

// Names and descriptions are read aloud as they are: no icon glyphs, no markup.
TEST_F(OverlayAccessibilityTest, NamesAndDescriptionsArePlainText) {
    for (const QList<Keystroke>& steps : {QList<Keystroke>{}, QList<Keystroke>{{Qt::Key_Return}}}) {
        press(steps);
        const AccessibilityTree screen = tree();
        for (const AccessibleNode& node : screen.nodes()) {
            EXPECT_FALSE(node.description.contains(u'<')) << node.description.toStdString();
            EXPECT_NE(node.name, u"●"_s);
            for (const QChar glyph : {u'↺', u'✓', u'●'}) {
                EXPECT_FALSE(node.name.contains(glyph)) << node.name.toStdString();
            }
        }
    }
}

} // namespace
} // namespace vorla::testing
