/*
 * Operates the Tags page as a user would, with keys, clicks and menus, and checks both what the
 * page shows and what the store holds. Each fixture-based test calls start before showPage, since
 * the page is built on the store that start opens. Some tests also change the store directly, to
 * check that the page follows changes it did not make. Rows are read in display order, while
 * tagNames gives the store's own order.
 */
#include "Features/Settings/Tags/TagsSettingsView.h"

#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/Tags/TagsSettingsFixture.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>

namespace vorla::testing {
namespace {

const QString unsaved = QStringLiteral("The change could not be saved. Please try again.");

QLineEdit& searchField(const QWidget& page) {
    return *control<QLineEdit>(page, QStringLiteral("Search Tags"));
}

TEST_F(TagsSettingsTest, ListsEveryTagInNaturalOrderWithItsThreadCount) {
    WorkThread resolved = tagged(3, {sprint10Tag.id});
    // The resolution is dated after the status from tagged, which makes this a resolved thread. It
    // still counts: sprint-10 has 2 threads, this one and thread 1.
    resolved.timeline.append(resolution(fixedID(300), Date(10)));
    start({tagged(1, {workTag.id, sprint10Tag.id}), tagged(2, {workTag.id}), resolved},
          {workTag, homeTag, sprint10Tag, sprint2Tag});
    const auto page = showPage();
    EXPECT_EQ(rows(*page),
              (QStringList{QStringLiteral("home, 0 threads"), QStringLiteral("sprint-2, 0 threads"),
                           QStringLiteral("sprint-10, 2 threads"), QStringLiteral("work, 2 threads")}));
    EXPECT_EQ(list(*page).model()->index(0, 0).data(Qt::ToolTipRole), QStringLiteral("#home"));

    // A change made elsewhere shows without anything done on the page.
    ASSERT_TRUE(store->addTags(fixedID(102), {QStringLiteral("home")}));
    // Thread 2 has the id 102, because tagged adds 100 to the number. The page is given time to
    // react through the event loop, so the new count is waited for instead of read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows(*page).front() == u"home, 1 thread"; }));
}

TEST_F(TagsSettingsTest, TheSearchNarrowsTheListAndSaysWhenNothingMatches) {
    start({tagged(1, {workTag.id})}, {workTag, homeTag, {fixedID(5), QStringLiteral("homework")}});
    const auto page = showPage();
    QLineEdit& search = searchField(*page);
    EXPECT_EQ(search.placeholderText(), QStringLiteral("Search Tags"));
    QTest::keyClicks(&search, QStringLiteral(" #Work "));
    EXPECT_EQ(rows(*page),
              (QStringList{QStringLiteral("homework, 0 threads"), QStringLiteral("work, 1 thread")}));

    search.clear();
    QTest::keyClicks(&search, QStringLiteral("design "));
    // rows gives an empty list both for a hidden view and for one without rows, so the label
    // checks below are what tell "no results" from "no tags".
    EXPECT_TRUE(rows(*page).isEmpty());
    // The text as typed, spaces and all.
    EXPECT_TRUE(shows(*page, QStringLiteral("No Results for “design ”")));
    EXPECT_FALSE(shows(*page, QStringLiteral("No tags yet")));
}

TEST_F(TagsSettingsTest, WithoutTagsThePageInvitesToAddOneWhateverIsTyped) {
    start({tagged(1, {})}, {});
    const auto page = showPage();
    // With no tags stored, typed text must not switch the page to the "No Results" message, so
    // both an empty and a filled search are tried.
    for (const QString& typed : {QString(), QStringLiteral("work")}) {
        searchField(*page).setText(typed);
        EXPECT_TRUE(shows(*page, QStringLiteral("No tags yet"))) << typed.toStdString();
        EXPECT_TRUE(shows(*page, QStringLiteral("Add a #tag to a thread to get started.")));
        EXPECT_FALSE(list(*page).isVisible());
    }
}

TEST_F(TagsSettingsTest, ASingleTagCanBeRenamedButNotMerged) {
    start({}, {workTag});
    const auto page = showPage();
    QMenu* menu = openMenu(*page, QStringLiteral("work"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->accessibleName(), QStringLiteral("More actions for work"));
    EXPECT_TRUE(menuItem(*menu, QStringLiteral("Rename…"))->isEnabled());
    // Merging needs a second tag as its destination, and here there is none.
    EXPECT_FALSE(menuItem(*menu, QStringLiteral("Merge into…"))->isEnabled());
    // An open popup would remain the active popup widget and take the input meant for other
    // widgets.
    menu->close();
}

TEST_F(TagsSettingsTest, ARowsMenuOpensFromItsButtonAndFromARightClick) {
    start({}, {workTag, homeTag});
    const auto page = showPage();
    QListView& view = list(*page);
    // The rows are sorted, so row 1 is "work" although it was stored first.
    const QRect second = view.visualRect(view.model()->index(1, 0));
    // The "…" button sits at the row's trailing edge; elsewhere a click only selects.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(view.currentIndex().row(), 1);
    // A point 20 pixels in from the right edge lands on the button, while the row's center misses
    // it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(second.right() - 20, second.center().y()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->accessibleName(), QStringLiteral("More actions for work"));
    menu->close();

    const QRect first = view.visualRect(view.model()->index(0, 0));
    // The event is built by hand because QTest's mouse clicks deliver only mouse events, not the
    // context menu event the platform sends for a right click. The last click was on "work", so a
    // menu for "home" proves that the pointer's position picks the row.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, first.center(),
                                 view.viewport()->mapToGlobal(first.center()));
    QApplication::sendEvent(view.viewport(), &rightClick);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->accessibleName(), QStringLiteral("More actions for home"));
    menu->close();
}

TEST_F(TagsSettingsTest, ThePageScrollsToTheRowTheKeyboardSelects) {
    QList<WorkTag> tags;
    // Forty rows are more than the 560-pixel page can show at once, so reaching the last one needs
    // scrolling.
    for (int number = 1; number <= 40; ++number) {
        tags.append({fixedID(number), QStringLiteral("tag-%1").arg(number)});
    }
    start({}, tags);
    const auto page = showPage();
    QListView& view = list(*page);
    view.setFocus();
    view.setCurrentIndex(view.model()->index(0, 0));
    QTest::keyClick(&view, Qt::Key_End);
    // Names sort by their numbers, so the last row is tag-40; plain text order would end with
    // tag-9. This also makes sure that End moved the selection before its position is checked.
    ASSERT_EQ(view.currentIndex().data().toString(), QStringLiteral("tag-40"));
    const QRect row = view.visualRect(view.currentIndex());
    const QWidget* viewport = view.viewport();
    // visualRect is relative to the viewport, so the row is mapped to the page first. The check
    // needs the whole row inside the page; a row cut off at the edge fails.
    const QRect onPage(viewport->mapTo(page.get(), row.topLeft()), row.size());
    EXPECT_TRUE(page->rect().contains(onPage)) << onPage.y();
}

TEST_F(TagsSettingsTest, UndoTakesBackTheNewestSavedChangeWhateverMadeIt) {
    start({tagged(1, {workTag.id})}, {workTag, homeTag});
    const auto page = showPage();
    QToolButton& undo = undoButton(*page);
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_EQ(undo.toolTip(), QStringLiteral("Undo"));
    // With nothing to undo, Ctrl+Z does nothing.
    list(*page).setFocus();
    QTest::keyClick(&list(*page), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("work"), QStringLiteral("home")}));

    ASSERT_TRUE(store->renameTag(homeTag.id, QStringLiteral("abroad")));
    // The second change is to a thread, not a tag, because Undo covers everything saved in the
    // store. The newest change comes first: the snooze of thread 1, then the rename.
    ASSERT_TRUE(store->setSnooze(fixedID(101), Date(1000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return undo.isEnabled(); }));
    EXPECT_EQ(undo.toolTip(), QStringLiteral("Undo Snooze ‘Thread 1’"));
    undo.click();
    EXPECT_EQ(undo.toolTip(), QStringLiteral("Undo Rename Tag"));
    EXPECT_EQ(rows(*page).front(), QStringLiteral("abroad, 0 threads"));
    // Ctrl+Z anywhere on the page is the button's key.
    QTest::keyClick(&list(*page), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("work"), QStringLiteral("home")}));
    EXPECT_EQ(rows(*page),
              (QStringList{QStringLiteral("home, 0 threads"), QStringLiteral("work, 1 thread")}));
    // Both changes are taken back, so nothing is left to undo.
    EXPECT_FALSE(undo.isEnabled());
}

TEST_F(TagsSettingsTest, CtrlZInTheSearchFieldTakesBackTheTypingBeforeTheSavedChanges) {
    start({}, {workTag, homeTag});
    // Renaming before the page exists leaves one saved change that Ctrl+Z could wrongly reach
    // while text is being edited.
    ASSERT_TRUE(store->renameTag(homeTag.id, QStringLiteral("abroad")));
    const auto page = showPage();
    QLineEdit& search = searchField(*page);
    search.setFocus();
    QTest::keyClicks(&search, QStringLiteral("wo"));
    QTest::keyClick(&search, Qt::Key_Backspace);
    ASSERT_EQ(search.text(), QStringLiteral("w"));

    // However many steps the typing takes back, none of them touches the store.
    for (int step = 0; step < 5 && !search.text().isEmpty(); ++step) {
        QTest::keyClick(&search, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("work"), QStringLiteral("abroad")}));
    }
    // With text left, the next Ctrl+Z would go to the typing again and say nothing about the
    // store.
    ASSERT_TRUE(search.text().isEmpty());
    QTest::keyClick(&search, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("work"), QStringLiteral("home")}));
    EXPECT_TRUE(search.hasFocus());
}

TEST_F(TagsSettingsTest, AFailedUndoShowsWhyInRedUntilAnUndoSucceeds) {
    start({}, {workTag, homeTag});
    ASSERT_TRUE(store->renameTag(homeTag.id, QStringLiteral("abroad")));
    // Two changes are saved so that the end of the test can show exactly one was taken back.
    ASSERT_TRUE(store->renameTag(workTag.id, QStringLiteral("job")));
    const auto page = showPage();
    refuseWrites(*connection, {"tags"});
    undoButton(*page).click();
    EXPECT_TRUE(shows(*page, unsaved));
    EXPECT_EQ(labelShowing(*page, unsaved)->palette().color(QPalette::WindowText),
              VorlaColor::red(page->palette()));
    // The failed undo changes neither name, in the store's memory as well as on disk.
    EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("job"), QStringLiteral("abroad")}));

    // Writes are refused by one trigger per operation, named like refuseINSERTtags. All three must
    // go before the table accepts changes again.
    for (const char* operation : {"INSERT", "UPDATE", "DELETE"}) {
        ASSERT_TRUE(connection->execute(QByteArray("DROP TRIGGER refuse") + operation + "tags"));
    }
    undoButton(*page).click();
    // Only "job" goes back to "work". The failed attempt therefore kept its change as the next one
    // to undo and did not skip ahead to the older rename.
    EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("work"), QStringLiteral("abroad")}));
    EXPECT_FALSE(shows(*page, unsaved));
}

TEST_F(TagsSettingsTest, AStoreThatCouldNotLoadShowsWhyAndOffersNoUndo) {
    // This local store hides the fixture's member, which stays null here. start cannot be used
    // because it requires a store that loaded, so the connection function passed in reports a
    // failure instead.
    ThreadStore store(
        []() -> std::expected<std::shared_ptr<SqliteConnection>, SqliteError> {
            return std::unexpected(SqliteError{14, QStringLiteral("unable to open database file")});
        },
        ThreadList{}, QList<WorkTag>{}, berlinCalendar());
    ASSERT_EQ(store.loadError(), QStringLiteral("unable to open database file"));
    TagsSettingsView page(store);
    EXPECT_TRUE(shows(page, *store.loadError()));
    // The store has no tags either, so the reason for the failure and the empty message appear
    // together.
    EXPECT_TRUE(shows(page, QStringLiteral("No tags yet")));
    EXPECT_FALSE(undoButton(page).isEnabled());
}

} // namespace
} // namespace vorla::testing
