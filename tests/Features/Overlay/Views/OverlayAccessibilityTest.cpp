/*
 * Drives the overlay with key presses and checks what assistive technology gets from it: names,
 * roles, states, focus and the window's name. Most tests follow one path: build an overlay from a
 * few threads, press keys to reach a screen or tool, then take an accessibility tree and search
 * it. A tree is taken anew after each change of screen. Checks that something is hidden are
 * paired, where it matters, with checks that it is read again after going back.
 */
#include "ActiveOverlayFixture.h"
#include "Eventually.h"
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"
#include "support/AccessibilityTree.h"

#include <functional>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// What a screen reader reads of the overlay, screen by screen.
class OverlayAccessibilityTest : public ActiveOverlayTest {
protected:
    void SetUp() override {
        // Offsite is the user's turn and heads the list, so Return on a new overlay opens it,
        // although Budget review was updated later. It also carries the one Place that the Places
        // case expects to find focused.
        first = makeThread(u"Offsite"_s, ThreadTurn::mine, now.addingSeconds(-7200),
                           {makePlace(u"Design doc"_s)});
        second = makeThread(u"Budget review"_s, ThreadTurn::theirs, now.addingSeconds(-3600));
        build({first, second});
    }

    AccessibilityTree tree() const {
        // Lets pending work finish first, so the tree describes the screen after the last key
        // press.
        settle();
        return AccessibilityTree(*view);
    }

    // Tests that need a different thread change a copy of these and build the overlay again.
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
    // A lower bound, one row for each thread; the selection below is exact.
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
    // Both lists hold one name, so a difference means the selection moved to another row.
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
    // The turn is one choice of two: both options must be checkable and exactly one checked, or a
    // reader could not tell which applies.
    const QList<AccessibleNode> options = thread.withRole(QAccessible::RadioButton);
    EXPECT_EQ(options.size(), 2);
    for (const AccessibleNode& option : options) {
        EXPECT_TRUE(option.state.checkable) << option.name.toStdString();
        checked += option.state.checked ? 1 : 0;
    }
    EXPECT_EQ(checked, 1);
    // Asks for the element that has the focus, independent of the tree taken above. A name is
    // required, since the role alone would not tell the user where they are.
    const std::optional<AccessibleNode> focused = AccessibilityTree::focused();
    ASSERT_TRUE(focused);
    EXPECT_FALSE(focused->name.isEmpty()) << "focus on an unnamed element of role " << focused->role;

    press(Keystroke{Qt::Key_Escape});
    EXPECT_TRUE(tree().find(u"Threads"_s)) << "the list stays hidden after going back";
}

// No container of a thread's screen goes unnamed: the timeline is the list of its updates. While the turn is
// being changed, the time of each update the composer lists reads as the whole date and time it shows on
// hovering, not the bare hour.
TEST_F(OverlayAccessibilityTest, TheTimelineIsNamedAndTheTurnsUpdatesReadTheirWholeTime) {
    WorkThread busy = first;
    // Kept in a variable because its timestamp is needed again to work out the text expected
    // below.
    const ThreadEvent venue = update(QUuid::createUuid(), now.addingSeconds(-600), u"Venue booked"_s);
    busy.timeline.append(venue);
    build({busy, second});
    press(Keystroke{Qt::Key_Return});
    const std::optional<AccessibleNode> timeline = tree().find(u"Updates"_s);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->role, QAccessible::List);

    // Tab starts changing the turn, the state in which the composer lists the updates.
    press(Keystroke{Qt::Key_Tab});
    ASSERT_TRUE(session->composer().isChangingResponsibility());
    const QString moment = ThreadDetailControlsStyle::fullDateTime(venue.timestamp(), berlinCalendar());
    std::optional<AccessibleNode> time;
    // Looks again with a new tree until the update appears, and keeps the node found so its role
    // and description can be checked after the wait.
    ASSERT_TRUE(eventually([&] { return (time = tree().find(moment)).has_value(); })) << moment.toStdString();
    EXPECT_EQ(time->role, QAccessible::StaticText);
    EXPECT_EQ(time->description, moment) << "the help text shown on hovering";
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
        // Each round must end on the list, because the next one starts with Return on a row. The
        // tool is closed through the session, then Escape leaves the thread.
        session->setTool(std::nullopt);
        press(Keystroke{Qt::Key_Escape});
    }
}

// An alert's question covers everything under it, a tool's panel too: the reader meets the question alone,
// and what it covered is read again once it is answered.
TEST_F(OverlayAccessibilityTest, AnAlertHidesWhatItCovers) {
    const struct {
        const char* name;
        QList<Keystroke> keys;
        QString covered;
    } cases[] = {
        {"thread", {{Qt::Key_Return}}, u"Status update"_s},
        {"History", {{Qt::Key_Return}, {Qt::Key_H, Qt::ControlModifier}}, u"Statuses"_s},
    };
    // Its latest status can be deleted: the thread has one before it.
    WorkThread updated = first;
    updated.timeline.append(update(QUuid::createUuid(), now.addingSeconds(-3600), u"Venue booked"_s));
    for (const auto& test : cases) {
        // Built anew for each case: the one before ends inside the thread, while these keys start
        // from the list.
        build({updated, second});
        press(test.keys);
        // Must be found before the alert opens; otherwise its absence under the alert would prove
        // nothing.
        ASSERT_TRUE(tree().find(test.covered)) << test.name;
        press(Keystroke{Qt::Key_Backspace, Qt::ControlModifier});
        ASSERT_TRUE(session->confirmation()) << test.name;
        EXPECT_FALSE(tree().find(test.covered)) << test.name << ": what the alert covers is still read";
        const std::optional<AccessibleNode> focused = AccessibilityTree::focused();
        ASSERT_TRUE(focused) << test.name;
        EXPECT_FALSE(focused->name.isEmpty()) << test.name << ": focus on an unnamed element";
        // Escape answers the question without deleting, so the covered screen is still there to be
        // read again.
        press(Keystroke{Qt::Key_Escape});
        ASSERT_FALSE(session->confirmation()) << test.name;
        EXPECT_TRUE(tree().find(test.covered)) << test.name << ": hidden after the alert went";
    }
}

TEST_F(OverlayAccessibilityTest, TheListsSectionHeadersAreHeadings) {
    const AccessibilityTree list = tree();
    QStringList headings;
    for (const AccessibleNode& heading : list.withRole(QAccessible::Heading)) {
        // A header that could be selected would be announced like a row.
        EXPECT_FALSE(heading.state.selectable) << heading.name.toStdString();
        headings.append(heading.name);
    }
    // The order counts too: Offsite puts "My turn" first, Budget review adds "Waiting" after it.
    EXPECT_EQ(headings, (QStringList{u"My turn"_s, u"Waiting"_s}));
    EXPECT_EQ(view->window()->accessibleName(), u"Threads"_s);
}

// Each tool as a screen reader meets it: the window named for it, the container its view is, its heading,
// the control that has the keyboard and the row read as selected. An empty text expects nothing.
TEST_F(OverlayAccessibilityTest, EachToolIsNamedAndFocusesANamedControl) {
    // Only container, heading and selected may be left empty to skip their check. The other fields
    // are compared in every case.
    struct Expected {
        QString window;
        QString container;
        QString heading;
        QString control;
        QString focused;
        QAccessible::Role focusedRole;
        QString selected;
    };
    // The calendar is opened through the session's date editor, which exists only once the case's
    // keys have opened the reminder tool. The view parameter is there to fit the table's function
    // type.
    const auto openCalendar = [this](OverlayView&) {
        ASSERT_TRUE(session->dateEditor());
        session->dateEditor()->openCalendar();
    };
    const struct {
        const char* name;
        QList<Keystroke> keys;
        // Runs after the keys, for a state they do not reach; an empty function is skipped.
        std::function<void(OverlayView&)> then;
        Expected expected;
    } cases[] = {
        {"tag picker",
         {{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier}},
         {},
         {u"Tags"_s,
          u"Tags"_s,
          {},
          u"Find or name a tag"_s,
          u"Find or name a tag"_s,
          QAccessible::EditableText,
          {}}},
        {"Places",
         {{Qt::Key_P, Qt::ControlModifier}},
         {},
         {u"Places"_s, u"Places"_s, u"Places"_s, u"Places"_s, u"Design doc"_s, QAccessible::ListItem,
          u"Design doc"_s}},
        {"Place editor",
         {{Qt::Key_P, Qt::ControlModifier}, {Qt::Key_N, Qt::ControlModifier}},
         {},
         {u"Add place"_s,
          u"Add place"_s,
          u"Add place"_s,
          u"Place value"_s,
          u"Place value"_s,
          QAccessible::EditableText,
          {}}},
        {"actions palette",
         {{Qt::Key_K, Qt::ControlModifier}},
         {},
         {u"Vorla Actions"_s,
          u"Actions for Thread"_s,
          {},
          u"Search actions"_s,
          u"Search actions"_s,
          QAccessible::EditableText,
          u"*"_s}},
        {"History",
         {{Qt::Key_H, Qt::ControlModifier}},
         {},
         {u"History"_s, u"History"_s, u"History"_s, u"Statuses"_s, u"*Status of Offsite"_s,
          QAccessible::ListItem, u"*Status of Offsite"_s}},
        {"History editor",
         {{Qt::Key_H, Qt::ControlModifier}, {Qt::Key_Return}},
         {},
         {u"Edit status"_s,
          u"Edit status"_s,
          u"Edit status"_s,
          u"Edit status text"_s,
          u"Edit status text"_s,
          QAccessible::EditableText,
          {}}},
        {"reminder editor",
         {{Qt::Key_R, Qt::ControlModifier}},
         {},
         {u"Reminder editor"_s,
          u"Reminder editor"_s,
          {},
          u"Reminder expression"_s,
          u"Reminder expression"_s,
          QAccessible::EditableText,
          {}}},
        {"reminder calendar",
         {{Qt::Key_R, Qt::ControlModifier}},
         openCalendar,
         {u"Reminder editor"_s, u"Reminder editor"_s, {}, u"Reminder date"_s, u"*"_s, QAccessible::Cell, {}}},
    };
    // A name given as "*text" is matched by its end; "*" alone is any name but an empty one.
    const auto matches = [](const QString& name, const QString& expected) {
        // "*Status of Offsite" accepts any name ending in "Status of Offsite". For "*" the rest is
        // empty and every name ends with it, so only the test for an empty name decides.
        return expected.startsWith(u'*') ? !name.isEmpty() && name.endsWith(expected.mid(1))
                                         : name == expected;
    };
    for (const auto& test : cases) {
        // A new overlay for each case, so that a tool left open by the last one cannot receive the
        // next keys.
        build({first, second});
        press(Keystroke{Qt::Key_Return});
        press(test.keys);
        if (test.then) {
            test.then(*view);
        }
        const Expected& expected = test.expected;
        const AccessibilityTree screen = tree();
        EXPECT_EQ(view->window()->accessibleName(), expected.window) << test.name;
        // Compares role and name together, because the container and the heading often share a
        // name: "Places" is both, and a search by name alone could not tell which was found.
        const auto has = [&screen](QAccessible::Role role, const QString& name) {
            return std::ranges::any_of(screen.withRole(role),
                                       [&name](const AccessibleNode& node) { return node.name == name; });
        };
        EXPECT_TRUE(expected.container.isEmpty() || has(QAccessible::Grouping, expected.container))
            << test.name;
        EXPECT_TRUE(expected.heading.isEmpty() || has(QAccessible::Heading, expected.heading)) << test.name;
        // The control holding the keyboard and the focused element can differ: in Places the
        // control is the list "Places", while the focus is on its row "Design doc".
        const std::optional<AccessibleNode> control = AccessibilityTree::focusedControl();
        ASSERT_TRUE(control) << test.name;
        EXPECT_EQ(control->name, expected.control) << test.name << ": the keyboard is on a " << control->role;
        const std::optional<AccessibleNode> focused = AccessibilityTree::focused();
        ASSERT_TRUE(focused) << test.name;
        EXPECT_TRUE(matches(focused->name, expected.focused))
            << test.name << ": focus on '" << focused->name.toStdString() << "'";
        EXPECT_EQ(focused->role, expected.focusedRole) << test.name << ": " << focused->name.toStdString();
        if (expected.selected.isEmpty()) {
            continue;
        }
        QStringList selected;
        // Searches the whole window that has the keyboard, whatever the role, so a second selected
        // element anywhere in it fails the count below.
        const AccessibilityTree window(*QApplication::focusWidget()->window());
        for (const AccessibleNode& node : window.nodes()) {
            if (node.state.selected) {
                selected.append(node.name);
            }
        }
        ASSERT_EQ(selected.size(), 1) << test.name << ": " << selected.join(u" | "_s).toStdString();
        EXPECT_TRUE(matches(selected.first(), expected.selected))
            << test.name << ": " << selected.first().toStdString();
    }
}

// The window is named for the palette while it is shown, and for the screen under it again once it closes,
// however it closes.
TEST_F(OverlayAccessibilityTest, TheWindowIsNamedForThePaletteWhileItIsShown) {
    // Two ways to close: Escape, and the same Ctrl+K that opened the palette.
    for (const Keystroke& close : {Keystroke{Qt::Key_Escape}, Keystroke{Qt::Key_K, Qt::ControlModifier}}) {
        build({first, second});
        press(Keystroke{Qt::Key_Return});
        EXPECT_EQ(view->window()->accessibleName(), u"Offsite"_s);
        press(Keystroke{Qt::Key_K, Qt::ControlModifier});
        ASSERT_TRUE(view->actionsPresented());
        EXPECT_EQ(view->window()->accessibleName(), u"Vorla Actions"_s);
        press(close);
        // The palette may still be closing when the key press returns, so the name is compared
        // only after it has gone.
        EXPECT_TRUE(eventually([this] { return !view->actionsPresented(); })) << close.key;
        EXPECT_EQ(view->window()->accessibleName(), u"Offsite"_s) << close.key;
    }
}

TEST_F(OverlayAccessibilityTest, PlacesWithoutRowsLeaveTheKeyboardOnAddPlace) {
    // Budget review has no Places, and as the only thread it is the one Return opens.
    build({second});
    press({{Qt::Key_Return}, {Qt::Key_P, Qt::ControlModifier}});
    const std::optional<AccessibleNode> focused = AccessibilityTree::focused();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->name, u"Add place"_s);
    EXPECT_EQ(focused->role, QAccessible::Button);
}

TEST_F(OverlayAccessibilityTest, AResolvedThreadsScreenFocusesANamedControl) {
    build({resolvedThread(first, now.addingSeconds(-60))});
    // Opened by its id rather than from a row, so the test does not depend on where the list puts
    // a resolved thread.
    session->navigationFlows().openThread(first.id);
    ASSERT_TRUE(tree().find(u"This thread is resolved."_s));
    ASSERT_TRUE(tree().find(u"Reopen with a status"_s));
    const std::optional<AccessibleNode> focused = AccessibilityTree::focused();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->name, u"Reopen with a status"_s) << "focus on an element of role " << focused->role;
    EXPECT_EQ(view->window()->accessibleName(), u"Offsite"_s);
}

// Names and descriptions are read aloud as they are: no icon glyphs, no markup.
TEST_F(OverlayAccessibilityTest, NamesAndDescriptionsArePlainText) {
    // Both rounds use the same overlay: the first presses nothing and reads the list, the second
    // opens the selected thread and reads its screen.
    for (const QList<Keystroke>& steps : {QList<Keystroke>{}, QList<Keystroke>{{Qt::Key_Return}}}) {
        press(steps);
        const AccessibilityTree screen = tree();
        for (const AccessibleNode& node : screen.nodes()) {
            // An opening angle bracket stands for markup here, so a description that holds one for
            // another reason fails as well.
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
