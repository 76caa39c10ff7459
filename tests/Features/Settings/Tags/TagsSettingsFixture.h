#pragma once

#include "Features/Settings/SettingsPageReader.h"
#include "Features/Settings/Tags/TagEditorView.h"
#include "Features/Settings/Tags/TagsSettingsView.h"
#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "support/RefusedWrites.h"
#include "support/TestCalendar.h"
#include "support/TestStores.h"
#include "support/TestThreads.h"

#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vorla::testing {

// The tags of most cases: ids 1 to 4.
inline const WorkTag workTag{fixedID(1), QStringLiteral("work")};
inline const WorkTag homeTag{fixedID(2), QStringLiteral("home")};
inline const WorkTag sprint10Tag{fixedID(3), QStringLiteral("sprint-10")};
inline const WorkTag sprint2Tag{fixedID(4), QStringLiteral("sprint-2")};

// A Tags page over an in-memory store whose connection the test keeps, to make its writes fail.
class TagsSettingsTest : public ::testing::Test {
protected:
    void start(const QList<WorkThread>& threads, const QList<WorkTag>& tags) {
        store = openInMemoryStore(connection, ThreadList(threads), tags);
        ASSERT_FALSE(store->loadError()) << store->loadError()->toStdString();
    }

    // A thread with a status, carrying the tags in this order.
    static WorkThread tagged(int number, const QList<QUuid>& tagIDs) {
        WorkThread thread =
            workThread(fixedID(100 + number), QStringLiteral("Thread %1").arg(number),
                       {update(fixedID(200 + number), Date(number), QStringLiteral("Status"))});
        thread.tagIDs = tagIDs;
        return thread;
    }

    // The page in a shown, active window, so its keys reach it.
    std::unique_ptr<TagsSettingsView> showPage() {
        auto page = std::make_unique<TagsSettingsView>(*store);
        page->resize(720, 560);
        page->show();
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        return page;
    }

    static QListView& list(const QWidget& page) { return *control<QListView>(page, QStringLiteral("Tags")); }

    // Each listed row as a screen reader reads it: "work, 3 threads".
    static QStringList rows(const QWidget& page) {
        QStringList texts;
        const QListView& view = list(page);
        if (!view.isVisibleTo(&page)) {
            return texts;
        }
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            texts << view.model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
        }
        return texts;
    }

    // Selects the tag's row and opens its actions menu from the keyboard.
    static QMenu* openMenu(QWidget& page, const QString& tagName) {
        QListView& view = list(page);
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            const QModelIndex index = view.model()->index(row, 0);
            if (index.data(Qt::DisplayRole).toString() == tagName) {
                view.setFocus();
                view.setCurrentIndex(index);
                QTest::keyClick(&view, Qt::Key_Space);
                return qobject_cast<QMenu*>(QApplication::activePopupWidget());
            }
        }
        ADD_FAILURE() << "no row " << tagName.toStdString();
        return nullptr;
    }

    static QAction* menuItem(const QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        ADD_FAILURE() << "no menu item " << text.toStdString();
        return nullptr;
    }

    // Chooses a row's menu item the way a keyboard user does; answers the sheet that opens.
    static TagEditorView* choose(TagsSettingsView& page, const QString& tagName, const QString& item) {
        QMenu* menu = openMenu(page, tagName);
        if (menu == nullptr) {
            ADD_FAILURE() << "no menu";
            return nullptr;
        }
        menu->setActiveAction(menuItem(*menu, item));
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return page.editor() != nullptr; }))
            << "no sheet for " << item.toStdString();
        return page.editor();
    }

    static QToolButton& undoButton(const QWidget& page) {
        return *control<QToolButton>(page, QStringLiteral("Undo"));
    }

    QStringList tagNames() const {
        QStringList names;
        for (const WorkTag& tag : store->tags()) {
            names << tag.name;
        }
        return names;
    }

    std::shared_ptr<SqliteConnection> connection;
    std::unique_ptr<ThreadStore> store;
};

} // namespace vorla::testing
