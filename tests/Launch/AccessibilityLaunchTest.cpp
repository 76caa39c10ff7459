#include "AtSpiTree.h"
#include "OverlayLaunchFixture.h"

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

using AccessibilityLaunchTest = OverlayLaunchFixture;

// What a screen reader is served of the running app, read from the accessibility bus as Orca reads it.
TEST_F(AccessibilityLaunchTest, AScreenReaderHearsTheListAndAThreadsScreen) {
    std::optional<QDBusConnection> bus;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (bus = AtSpiTree::bus()).has_value(); }, timeoutMilliseconds))
        << "no accessibility bus on the session bus (is at-spi2-core installed?)";
    environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    ASSERT_NO_FATAL_FAILURE(launch());

    // Two threads, one my turn and one handed off, so that the list has two sections.
    const std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);
    for (const auto& [title, handOff] :
         {std::pair{u"Offsite"_s, false}, std::pair{u"Budget review"_s, true}}) {
        press(u"ctrl+n"_s);
        ASSERT_TRUE(shows(u"New thread"_s, u"Status update"_s));
        press(u"ctrl+t"_s);
        ASSERT_TRUE(typeInto(u"Thread title"_s, title));
        press(u"Tab"_s);
        ASSERT_TRUE(typeInto(u"Status update"_s, u"Kickoff"_s));
        if (handOff) {
            press(u"Tab"_s);
        }
        press(u"ctrl+Return"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()).size() == (handOff ? 2 : 1); },
                                    timeoutMilliseconds));
        ASSERT_TRUE(shows(u"Threads"_s, u"Search threads"_s));
    }

    std::optional<QString> app;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (app = AtSpiTree::application(*bus, vorla->processId())).has_value(); },
                        timeoutMilliseconds))
        << "the app never joined the accessibility bus";

    // The list: a dialog named for it, section headers as headings, rows as items of which one is selected.
    const auto onList = [](const AtSpiTree& tree) {
        return tree.find(u"dialog"_s, u"Threads"_s) && tree.find(u"list"_s, u"Threads"_s) &&
               tree.withState(AtSpiNode::selected).size() == 1;
    };
    std::optional<AtSpiTree> tree;
    EXPECT_TRUE(QTest::qWaitFor([&] { return onList(*(tree = AtSpiTree(*bus, *app))); }, timeoutMilliseconds))
        << tree->dump().toStdString();
    QStringList headings;
    for (const AtSpiNode& heading : tree->withRole(u"heading"_s)) {
        headings.append(heading.name);
    }
    EXPECT_EQ(headings, (QStringList{u"My turn"_s, u"Waiting"_s})) << tree->dump().toStdString();
    QStringList rows;
    for (const AtSpiNode& row : tree->withRole(u"list item"_s)) {
        EXPECT_TRUE(row.has(AtSpiNode::selectable)) << row.name.toStdString();
        rows.append(row.name.section(u',', 0, 0));
    }
    EXPECT_EQ(rows, (QStringList{u"Offsite"_s, u"Budget review"_s})) << tree->dump().toStdString();
    const QList<AtSpiNode> selected = tree->withState(AtSpiNode::selected);
    ASSERT_EQ(selected.size(), 1) << tree->dump().toStdString();
    EXPECT_EQ(selected.first().role, u"list item"_s);
    EXPECT_TRUE(selected.first().name.startsWith(u"Budget review"_s))
        << "the thread just saved stays selected";
    const QList<AtSpiNode> listFocus = tree->withState(AtSpiNode::focused);
    ASSERT_FALSE(listFocus.isEmpty()) << tree->dump().toStdString();
    EXPECT_EQ(listFocus.first().name, u"Search threads"_s) << tree->dump().toStdString();
    EXPECT_FALSE(tree->find(u"filler"_s, u"Threads"_s)) << "the window's name is said once";

    // The thread's screen: named for the thread, the list under it unread, the turn a group of options with
    // the checked one, and the keyboard on the status field.
    press(u"Return"_s);
    ASSERT_TRUE(shows(u"Budget review"_s, u"Status update"_s));
    keep(settled(*overlay), u"accessibility-thread"_s);
    const auto onThread = [](const AtSpiTree& tree) {
        return tree.find(u"dialog"_s, u"Budget review"_s) && !tree.find(u"list"_s, u"Threads"_s);
    };
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return onThread(*(tree = AtSpiTree(*bus, *app))); }, timeoutMilliseconds))
        << tree->dump().toStdString();
    EXPECT_TRUE(tree->withState(AtSpiNode::selected).isEmpty()) << tree->dump().toStdString();
    const std::optional<AtSpiNode> group = tree->find(u"panel"_s, u"Responsibility after saving"_s);
    EXPECT_TRUE(group) << tree->dump().toStdString();
    QStringList checked;
    for (const AtSpiNode& option : tree->withRole(u"radio button"_s)) {
        if (option.has(AtSpiNode::checked)) {
            checked.append(option.name);
        }
    }
    EXPECT_EQ(checked, QStringList{u"Keep waiting"_s}) << tree->dump().toStdString();
    // The field's own viewport reports the focus with it, unnamed; the reader announces the field.
    const QList<AtSpiNode> focused = tree->withState(AtSpiNode::focused);
    ASSERT_FALSE(focused.isEmpty()) << tree->dump().toStdString();
    EXPECT_EQ(focused.first().name, u"Status update"_s) << tree->dump().toStdString();
}

} // namespace
} // namespace vorla
