#include "Features/Settings/Root/SettingsRootView.h"

#include "Features/Settings/Controls/SettingsPage.h"
#include "Features/Settings/Root/SettingsWindow.h"
#include "Features/Settings/SettingsPageReader.h"
#include "Features/Settings/Shortcuts/ShortcutRecorderButton.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>

namespace vorla {
namespace {

// Reads each entry's accessible text, so an entry without a name for screen readers fails the
// comparison too.
QStringList sidebarTitles(const SettingsRootView& root) {
    QStringList titles;
    for (int row = 0; row < root.sidebar().count(); ++row) {
        titles << root.sidebar().item(row)->data(Qt::AccessibleTextRole).toString();
    }
    return titles;
}

// Stand-in pages named by their section, each with a search field whose text must not outlive the page.
SettingsPages standInPages() {
    SettingsPages pages;
    for (const SettingsSection section : allSettingsSections()) {
        // The section is captured by value because the factory runs long after the loop variable
        // is gone. The parent it receives owns the new page.
        pages[section] = [section](QWidget* parent) {
            auto* page = new QWidget(parent);
            page->setObjectName(settingsSectionTitle(section));
            (new QLineEdit(page))->setObjectName(QStringLiteral("search"));
            return page;
        };
    }
    return pages;
}

class SettingsRootViewTest : public ::testing::Test {
protected:
    // Built anew for each test, so erasing or replacing a factory does not reach the others.
    SettingsPages pages = standInPages();
};

TEST_F(SettingsRootViewTest, ANewWindowShowsTheGeneralPageUnderItsTitle) {
    SettingsWindow window(pages);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vorla Settings — General"));
    EXPECT_EQ(window.root().selectedSection(), SettingsSection::general);
    EXPECT_EQ(window.root().page()->objectName(), QStringLiteral("General"));
    EXPECT_EQ(sidebarTitles(window.root()),
              (QStringList{QStringLiteral("General"), QStringLiteral("Aging"), QStringLiteral("Reminders"),
                           QStringLiteral("Sounds"), QStringLiteral("Shortcuts"), QStringLiteral("Tags")}));
    EXPECT_TRUE(testing::shows(window, QStringLiteral("Vorla")));
    EXPECT_TRUE(testing::shows(window, QStringLiteral("Keep the thread")));
}

TEST_F(SettingsRootViewTest, TheKeyboardWalksTheSidebarAndEachPageShowsUnderItsTitle) {
    SettingsWindow window(pages);
    window.show();
    QListWidget& sidebar = window.root().sidebar();
    // The selection starts at General, so the first Down key lands on Aging and the expected
    // titles begin there.
    sidebar.setFocus();
    for (const QString& title :
         {QStringLiteral("Aging"), QStringLiteral("Reminders"), QStringLiteral("Sounds"),
          QStringLiteral("Shortcuts"), QStringLiteral("Tags")}) {
        QTest::keyClick(&sidebar, Qt::Key_Down);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Vorla Settings — ") + title);
        EXPECT_EQ(window.root().page()->objectName(), title);
    }
}

TEST_F(SettingsRootViewTest, AnEntryWithoutARegisteredPageShowsAnEmptyPage) {
    pages.erase(SettingsSection::sounds);
    SettingsRootView root(pages);
    root.select(SettingsSection::sounds);
    EXPECT_EQ(root.navigationTitle(), QStringLiteral("Sounds"));
    auto* empty = qobject_cast<SettingsPage*>(root.page());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(testing::visibleTexts(*empty).isEmpty());
}

TEST_F(SettingsRootViewTest, WithNoRowSelectedTheGeneralPageShowsUnderGeneral) {
    SettingsWindow window(pages);
    // Leaves General first; otherwise the checks after clearing the selection would pass even if
    // nothing had happened.
    window.root().select(SettingsSection::reminders);
    ASSERT_EQ(window.windowTitle(), QStringLiteral("Vorla Settings — Reminders"));
    window.root().select(std::nullopt);
    // The selection stays empty and is not set to General; only the title and the page fall back
    // to it.
    EXPECT_EQ(window.root().selectedSection(), std::nullopt);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vorla Settings — General"));
    EXPECT_EQ(window.root().page()->objectName(), QStringLiteral("General"));
}

TEST_F(SettingsRootViewTest, ChangingPagesBuildsThePageAfresh) {
    SettingsRootView root(pages);
    root.select(SettingsSection::tags);
    auto* search = root.page()->findChild<QLineEdit*>(QStringLiteral("search"));
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search, QStringLiteral("launch"));
    // Going to another section and back forces a new tags page. The old search pointer belongs to
    // the replaced page, so the field is looked up again below.
    root.select(SettingsSection::aging);
    root.select(SettingsSection::tags);
    EXPECT_TRUE(root.page()->findChild<QLineEdit*>(QStringLiteral("search"))->text().isEmpty());
}

TEST_F(SettingsRootViewTest, TheWindowAndTheSidebarKeepTheirLimits) {
    SettingsWindow window(pages);
    window.show();
    // Smaller than allowed in both directions, so the size stops at the minimum of 780 by 520.
    window.resize(500, 300);
    EXPECT_EQ(window.size(), QSize(780, 520));
    auto* splitter = window.findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    // Dragging the divider far either way stops at the sidebar's narrowest and widest.
    for (const int drag : {-150, 300}) {
        // QSplitter keeps handle 0 hidden; handle 1 is the divider between its first two widgets.
        QWidget* handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(drag, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(drag, 0));
        // The second drag starts from the 185 left by the first, so 300 pixels would carry it far
        // past 230 without the limit.
        EXPECT_EQ(splitter->sizes().front(), drag < 0 ? 185 : 230) << drag;
    }
}

// Escape and Ctrl+W close the window from wherever the keyboard is in it, a page's field included, except
// in a control that takes the key itself: the shortcut recorder cancels its recording with Escape.
TEST_F(SettingsRootViewTest, EscapeAndCtrlWCloseTheWindow) {
    // The recorder is the page itself here, so root().page() can be cast to it directly.
    pages[SettingsSection::shortcuts] = [](QWidget* parent) { return new ShortcutRecorderButton(parent); };
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // The QPointer turns null when the window is destroyed, which is how the test sees that
        // closing also deletes it.
        const QPointer<SettingsWindow> window = new SettingsWindow(pages);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        window->root().select(SettingsSection::shortcuts);
        auto* recorder = qobject_cast<ShortcutRecorderButton*>(window->root().page());
        ASSERT_NE(recorder, nullptr);
        recorder->click();
        ASSERT_TRUE(recorder->isRecording());
        // The recorder takes this Escape to end its recording, so the window must still exist
        // afterwards. The same key closes it later, when the text field has the focus.
        QTest::keyClick(recorder, Qt::Key_Escape);
        EXPECT_FALSE(recorder->isRecording());
        ASSERT_FALSE(window.isNull());

        window->root().select(SettingsSection::tags);
        auto* field = window->root().page()->findChild<QLineEdit*>(QStringLiteral("search"));
        field->setFocus();
        QTest::keySequence(field, keys);
        // Waits with the event loop running, since the window need not be deleted by the time the
        // key event returns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); })) << keys.toString().toStdString();
        // Null once the window has gone, and deleting null does nothing; this matters only when
        // the wait above failed.
        delete window;
    }
}

TEST(SettingsSectionTest, OnlyTheExactTitlesNameAPage) {
    for (const SettingsSection section : allSettingsSections()) {
        // Looking up a section's own title must lead back to that section.
        EXPECT_EQ(settingsSection(settingsSectionTitle(section)), section);
    }
    // The lookup neither folds case nor trims spaces, so near misses are refused just like the
    // empty text and a word that is no section title.
    for (const char* text : {"general", "GENERAL", " General", "Tags ", "", "Settings"}) {
        EXPECT_EQ(settingsSection(QString::fromUtf8(text)), std::nullopt) << text;
    }
}

} // namespace
} // namespace vorla
