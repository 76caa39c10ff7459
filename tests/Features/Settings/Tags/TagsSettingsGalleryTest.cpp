/*
 * Walks a real Settings window through the Tags page, the rename sheet, the merge sheet and a
 * search without results, and writes a picture of each, once per appearance. The pictures are not
 * compared with anything; the test fails when a sheet does not open or close or a file cannot be
 * saved.
 */
#include "Features/Settings/Root/SettingsRootView.h"
#include "Features/Settings/Root/SettingsWindow.h"
#include "Features/Settings/Tags/TagsSettingsFixture.h"
#include "support/TestAppearance.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QStyleFactory>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The Tags page and both sheets, light and dark, saved for review.
TEST_F(TagsSettingsTest, DrawsThePageAndItsSheetsInTheLightAndTheDarkAppearance) {
    // Fusion is drawn by Qt from the palette, while a native style may ignore the palette set in
    // the loop.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    const QPalette original = QApplication::palette();
    start({tagged(1, {workTag.id, sprint2Tag.id}), tagged(2, {workTag.id}), tagged(3, {sprint10Tag.id})},
          {workTag,
           homeTag,
           sprint10Tag,
           sprint2Tag,
           {fixedID(5), u"customer-onboarding-and-renewals-2026"_s}});
    // A saved change gives the page something to undo, so Undo is drawn enabled.
    ASSERT_TRUE(store->renameTag(homeTag.id, u"garden"_s));
    // QPixmap::save does not create missing folders.
    QDir().mkpath(u"screenshots"_s);
    for (const bool dark : {false, true}) {
        QApplication::setPalette(appearance(dark));
        const QString suffix = dark ? u"dark"_s : u"light"_s;
        SettingsWindow window({{SettingsSection::tags, [this](QWidget* parent) -> QWidget* {
                                    return new TagsSettingsView(*store, parent);
                                }}});
        window.show();
        window.root().select(SettingsSection::tags);
        auto& page = *qobject_cast<TagsSettingsView*>(window.root().page());
        list(page).setFocus();
        // Row 1 is "garden": the long customer name sorts before it.
        list(page).setCurrentIndex(list(page).model()->index(1, 0));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().save(u"screenshots/settings-tags-page-%1.png"_s.arg(suffix)));

        TagEditorView* rename = choose(page, u"work"_s, u"Rename…"_s);
        ASSERT_NE(rename, nullptr);
        // Another tag already has this name, so the picture shows how the sheet treats a taken
        // name.
        control<QLineEdit>(*rename, u"Name"_s)->setText(u"sprint-2"_s);
        QCoreApplication::processEvents();
        EXPECT_TRUE(rename->grab().save(u"screenshots/settings-tags-rename-%1.png"_s.arg(suffix)));
        rename->reject();
        // The sheet must be gone before the next choose, which waits only for some editor to exist
        // and would otherwise accept the old one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return page.editor() == nullptr; }));

        TagEditorView* merge = choose(page, u"work"_s, u"Merge into…"_s);
        ASSERT_NE(merge, nullptr);
        control<QComboBox>(*merge, u"Destination tag"_s)->setCurrentIndex(1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(merge->grab().save(u"screenshots/settings-tags-merge-%1.png"_s.arg(suffix)));
        merge->reject();
        EXPECT_TRUE(QTest::qWaitFor([&] { return page.editor() == nullptr; }));

        auto* search = control<QLineEdit>(page, u"Search Tags"_s);
        // The search comes last because it empties the list, and choose needs the "work" row.
        search->setText(u"nothing"_s);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().save(u"screenshots/settings-tags-search-%1.png"_s.arg(suffix)));
    }
    QApplication::setPalette(original);
}

} // namespace
} // namespace vorla::testing
