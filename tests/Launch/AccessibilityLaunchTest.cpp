#include "AtSpiTree.h"
#include "OverlayLaunchFixture.h"

#include <QDate>
#include <algorithm>
#include <functional>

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
        ASSERT_NO_FATAL_FAILURE(writeNewThread(title, u"Kickoff"_s));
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

// The texts a reader is served beyond the list: the window named for the palette and its dimmed rows
// disabled, the thread's timeline named and the times of the turn's updates read whole, each status of
// History offering "Edit status", and the tag picker a named group.
TEST_F(AccessibilityLaunchTest, AScreenReaderHearsThePaletteTheTimelineHistoryAndTheTagPicker) {
    std::optional<QDBusConnection> bus;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (bus = AtSpiTree::bus()).has_value(); }, timeoutMilliseconds))
        << "no accessibility bus on the session bus (is at-spi2-core installed?)";
    environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    ASSERT_NO_FATAL_FAILURE(launch());
    std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);

    // A thread with two statuses of my turn, open on its screen.
    ASSERT_NO_FATAL_FAILURE(createAndOpenThread(u"Offsite"_s, u"Kickoff"_s));
    ASSERT_TRUE(typeInto(u"Status update"_s, u"Venue booked"_s));
    press(u"Return"_s);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return savedThreads(databasePath()) == QStringList{u"Offsite: Kickoff | Venue booked"_s}; },
        timeoutMilliseconds));

    std::optional<QString> app;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (app = AtSpiTree::application(*bus, vorla->processId())).has_value(); },
                        timeoutMilliseconds))
        << "the app never joined the accessibility bus";
    std::optional<AtSpiTree> tree;
    const auto reads = [&](const std::function<bool(const AtSpiTree&)>& condition) {
        return QTest::qWaitFor([&] { return condition(*(tree = AtSpiTree(*bus, *app))); },
                               timeoutMilliseconds);
    };

    // The timeline is the list "Updates", whose row reads what it shows beside its text: the turn it
    // began and the update of that turn folded into the composer. With the turn being changed, the
    // composer lists the turn's updates, each time read as its whole date and time, which is also its help.
    EXPECT_TRUE(reads([](const AtSpiTree& tree) { return tree.find(u"list"_s, u"Updates"_s).has_value(); }))
        << tree->dump().toStdString();
    const QList<AtSpiNode> timelineRows = tree->withRole(u"list item"_s);
    ASSERT_EQ(timelineRows.size(), 1) << tree->dump().toStdString();
    EXPECT_TRUE(timelineRows.first().name.endsWith(u", Kickoff"_s))
        << timelineRows.first().name.toStdString();
    EXPECT_EQ(timelineRows.first().description, u"Taken Over, 1 update"_s);
    press(u"Tab"_s);
    const QString year = QString::number(QDate::currentDate().year());
    const auto readsWholeTime = [&year](const AtSpiTree& tree) {
        return std::ranges::any_of(tree.withRole(u"label"_s), [&year](const AtSpiNode& label) {
            return label.name.contains(year) && label.description == label.name;
        });
    };
    EXPECT_TRUE(reads(readsWholeTime)) << tree->dump().toStdString();
    press(u"Tab"_s);

    // The palette: the window is named for it while it is shown, and for the thread again once it closes.
    press(u"ctrl+k"_s);
    EXPECT_TRUE(reads([](const AtSpiTree& tree) {
        return tree.find(u"dialog"_s, u"Vorla Actions"_s).has_value();
    })) << tree->dump().toStdString();
    // Its rows: a dimmed one is disabled; a tip (found by searching) is enabled, though it cannot be
    // selected; a row that runs can.
    const auto hears = [&](const QString& name, bool enabled, bool selectable) {
        const std::optional<AtSpiNode> row = tree->find(u"list item"_s, name);
        ASSERT_TRUE(row) << name.toStdString() << "\n" << tree->dump().toStdString();
        EXPECT_EQ(row->has(AtSpiNode::enabled), enabled) << name.toStdString();
        EXPECT_EQ(row->has(AtSpiNode::sensitive), enabled) << name.toStdString();
        EXPECT_EQ(row->has(AtSpiNode::selectable), selectable) << name.toStdString();
    };
    hears(u"Save update"_s, false, false);
    hears(u"Edit title"_s, true, true);
    ASSERT_TRUE(typeInto(u"Search actions"_s, u"a line"_s));
    EXPECT_TRUE(reads([](const AtSpiTree& tree) {
        return tree.find(u"list item"_s, u"Add a line to the status"_s).has_value();
    })) << tree->dump().toStdString();
    hears(u"Add a line to the status"_s, true, false);
    press(u"Escape"_s);
    EXPECT_TRUE(reads([](const AtSpiTree& tree) { return tree.find(u"dialog"_s, u"Offsite"_s).has_value(); }))
        << tree->dump().toStdString();

    // History: each status offers "Edit status", which opens the editor on it.
    press(u"ctrl+h"_s);
    EXPECT_TRUE(reads([](const AtSpiTree& tree) { return tree.withRole(u"list item"_s).size() == 2; }))
        << tree->dump().toStdString();
    const QList<AtSpiNode> statuses = tree->withRole(u"list item"_s);
    ASSERT_EQ(statuses.size(), 2) << tree->dump().toStdString();
    for (const AtSpiNode& status : statuses) {
        EXPECT_TRUE(tree->actions(status).contains(u"Edit status"_s))
            << status.name.toStdString() << ": " << tree->actions(status).join(u", "_s).toStdString();
    }
    ASSERT_TRUE(statuses.last().name.contains(u"Kickoff"_s)) << statuses.last().name.toStdString();
    EXPECT_TRUE(tree->doAction(statuses.last(), u"Edit status"_s));
    EXPECT_TRUE(reads([](const AtSpiTree& tree) {
        return tree.find(u"dialog"_s, u"Edit status"_s).has_value();
    })) << tree->dump().toStdString();
    press(u"Escape"_s);
    EXPECT_TRUE(reads([](const AtSpiTree& tree) { return tree.find(u"dialog"_s, u"History"_s).has_value(); }))
        << tree->dump().toStdString();
    press(u"Escape"_s);

    // The tag picker is a group named for what it holds.
    press(u"ctrl+shift+t"_s);
    EXPECT_TRUE(reads([](const AtSpiTree& tree) { return tree.find(u"panel"_s, u"Tags"_s).has_value(); }))
        << tree->dump().toStdString();
}

} // namespace
} // namespace vorla
