#include "Features/Settings/Root/SettingsRootView.h"

#include "Features/Settings/Aging/AgingSettingsView.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/General/GeneralSettingsView.h"
#include "Features/Settings/Reminders/RemindersSettingsView.h"
#include "Features/Settings/Root/SettingsWindow.h"
#include "Features/Settings/SettingsPageReader.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>

namespace vorla {
namespace {

QStringList sidebarTitles(const SettingsRootView& root) {
    QStringList titles;
    for (int row = 0; row < root.sidebar().count(); ++row) {
        titles << root.sidebar().item(row)->data(Qt::AccessibleTextRole).toString();
    }
    return titles;
}

// A stand-in for the Tags page, with a search field whose text must not outlive the page.
QWidget* searchPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    (new QLineEdit(page))->setObjectName(QStringLiteral("search"));
    return page;
}

class SettingsRootViewTest : public ::testing::Test {
protected:
    AppPreferences preferences;
    SettingsEnvironment environment{.preferences = &preferences, .tagsPage = searchPage};
};

TEST_F(SettingsRootViewTest, ANewWindowShowsTheGeneralPageUnderItsTitle) {
    SettingsWindow window(environment);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("General"));
    EXPECT_EQ(window.root().selectedSection(), SettingsSection::general);
    EXPECT_NE(qobject_cast<GeneralSettingsView*>(window.root().page()), nullptr);
    EXPECT_EQ(sidebarTitles(window.root()),
              (QStringList{QStringLiteral("General"), QStringLiteral("Aging"), QStringLiteral("Reminders"),
                           QStringLiteral("Sounds"), QStringLiteral("Shortcuts"), QStringLiteral("Tags")}));
    EXPECT_TRUE(testing::shows(window, QStringLiteral("Vorla")));
    EXPECT_TRUE(testing::shows(window, QStringLiteral("Keep the thread")));
}

// The pages speak of this desktop: its tray, and keys by the names on a Linux keyboard.
TEST_F(SettingsRootViewTest, NoPageSpeaksOfTheMacsMenuBarOrItsKeys) {
    SettingsWindow window(environment);
    for (const SettingsSection section : allSettingsSections()) {
        window.root().select(section);
        const QString texts = testing::visibleTexts(*window.root().page()).join(u'\n');
        for (const char* macWord : {"menu bar", "Command", "Option-", "⌘", "⌥"}) {
            EXPECT_FALSE(texts.contains(QString::fromUtf8(macWord)))
                << settingsSectionTitle(section).toStdString() << ": " << macWord;
        }
    }
}

TEST_F(SettingsRootViewTest, TheKeyboardWalksTheSidebarAndEachPageShowsUnderItsTitle) {
    SettingsWindow window(environment);
    window.show();
    QListWidget& sidebar = window.root().sidebar();
    sidebar.setFocus();
    QTest::keyClick(&sidebar, Qt::Key_Down);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Aging"));
    EXPECT_NE(qobject_cast<AgingSettingsView*>(window.root().page()), nullptr);
    QTest::keyClick(&sidebar, Qt::Key_Down);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Reminders"));
    EXPECT_NE(qobject_cast<RemindersSettingsView*>(window.root().page()), nullptr);
    QTest::keyClick(&sidebar, Qt::Key_Down);
    QTest::keyClick(&sidebar, Qt::Key_Down);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Shortcuts"));
    EXPECT_TRUE(testing::shows(*window.root().page(), QStringLiteral("Close with Backspace")));
}

TEST_F(SettingsRootViewTest, WithNoRowSelectedTheGeneralPageShowsUnderGeneral) {
    SettingsWindow window(environment);
    window.root().select(SettingsSection::reminders);
    ASSERT_EQ(window.windowTitle(), QStringLiteral("Reminders"));
    window.root().select(std::nullopt);
    EXPECT_EQ(window.root().selectedSection(), std::nullopt);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("General"));
    EXPECT_NE(qobject_cast<GeneralSettingsView*>(window.root().page()), nullptr);
}

TEST_F(SettingsRootViewTest, ChangingPagesBuildsThePageAfresh) {
    SettingsRootView root(environment);
    root.select(SettingsSection::tags);
    auto* search = root.page()->findChild<QLineEdit*>(QStringLiteral("search"));
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search, QStringLiteral("launch"));
    root.select(SettingsSection::aging);
    root.select(SettingsSection::tags);
    EXPECT_TRUE(root.page()->findChild<QLineEdit*>(QStringLiteral("search"))->text().isEmpty());
}

TEST_F(SettingsRootViewTest, TheWindowAndTheSidebarKeepTheirLimits) {
    SettingsWindow window(environment);
    window.show();
    window.resize(500, 300);
    EXPECT_EQ(window.size(), QSize(780, 520));
    auto* splitter = window.findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    // Dragging the divider far either way stops at the sidebar's narrowest and widest.
    for (const int drag : {-150, 300}) {
        QWidget* handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(drag, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(drag, 0));
        EXPECT_EQ(splitter->sizes().front(), drag < 0 ? 185 : 230) << drag;
    }
}

TEST(SettingsSectionTest, OnlyTheExactTitlesNameAPage) {
    for (const SettingsSection section : allSettingsSections()) {
        EXPECT_EQ(settingsSection(settingsSectionTitle(section)), section);
    }
    for (const char* text : {"general", "GENERAL", " General", "Tags ", "", "Settings"}) {
        EXPECT_EQ(settingsSection(QString::fromUtf8(text)), std::nullopt) << text;
    }
}

} // namespace
} // namespace vorla
