/*
 * Tests the sheet that renames a tag or merges it into another, either opened through the page or
 * built alone over the store. Typing or choosing updates the message and the save button at once;
 * Return or save() hands the request to the store, which changes the tags or answers with a
 * message. A save closes the sheet only when the store accepts it. An open sheet keeps following
 * the store, so a merge or an undo elsewhere changes what it allows. Each test calls start first
 * to fill the store.
 */
#include "Features/Settings/Tags/TagEditorView.h"

#include "Features/Settings/Tags/TagsSettingsFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace vorla::testing {
namespace {

using Operation = TagEditRequest::Operation;

constexpr const char* invalid = "Use letters, numbers, hyphens, or underscores.";
const QString invalidName = QString::fromUtf8(invalid);

QPushButton& button(const QWidget& sheet, const QString& text) {
    // Compares the bare text, without the brackets visibleTexts adds. If nothing matches, the
    // failure is recorded and the first push button is returned, so that the test can run on.
    for (QPushButton* found : sheet.findChildren<QPushButton*>()) {
        if (found->text() == text) {
            return *found;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return *sheet.findChild<QPushButton*>();
}

QLineEdit& nameField(const QWidget& sheet) {
    return *control<QLineEdit>(sheet, QStringLiteral("Name"));
}

QComboBox& destinationPicker(const QWidget& sheet) {
    return *control<QComboBox>(sheet, QStringLiteral("Destination tag"));
}

QStringList choices(const QComboBox& picker) {
    QStringList texts;
    for (int index = 0; index < picker.count(); ++index) {
        texts << picker.itemText(index);
    }
    return texts;
}

// The sheet has closed once it is gone.
bool closes(const TagsSettingsView& page) {
    // The sheet may outlive the call that ends it, so the event loop has to run; false means it
    // was still there when the wait timed out.
    return QTest::qWaitFor([&] { return page.editor() == nullptr; });
}

TEST_F(TagsSettingsTest, RenamingSavesTheTypedNameInItsNormalFormAndClosesTheSheet) {
    start({tagged(1, {homeTag.id})}, {workTag, homeTag});
    const auto page = showPage();
    TagEditorView* sheet = choose(*page, QStringLiteral("home"), QStringLiteral("Rename…"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    EXPECT_TRUE(shows(*sheet, QStringLiteral("Rename Tag")));
    QLineEdit& name = nameField(*sheet);
    EXPECT_TRUE(name.hasFocus());
    EXPECT_EQ(name.text(), QStringLiteral("home"));
    EXPECT_EQ(name.placeholderText(), QStringLiteral("Name"));
    // Nothing to rename yet.
    EXPECT_FALSE(button(*sheet, QStringLiteral("Rename")).isEnabled());

    name.selectAll();
    QTest::keyClicks(&name, QStringLiteral("Client-42"));
    EXPECT_TRUE(button(*sheet, QStringLiteral("Rename")).isEnabled());
    QTest::keyClick(&name, Qt::Key_Return);
    EXPECT_TRUE(closes(*page));
    // The renamed tag keeps its place in the store, after work, while the page lists client-42
    // first.
    EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("work"), QStringLiteral("client-42")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return undoButton(*page).toolTip() == u"Undo Rename Tag"; }));
    EXPECT_EQ(rows(*page),
              (QStringList{QStringLiteral("client-42, 1 thread"), QStringLiteral("work, 0 threads")}));
}

TEST_F(TagsSettingsTest, ATypedNameIsCheckedAsItChanges) {
    start({}, {workTag, homeTag});
    struct Case {
        const char* typed;
        std::optional<const char*> message;
        bool canRename;
    };
    // Outer spaces and a leading # do not count, nor do capitals, so " #WORK " is taken for work
    // and "#Home" for home. What is left may hold letters beyond ASCII, as in "Ärger_1". A lone #
    // is a mistake where an empty field is not.
    const Case cases[] = {
        {"work", "#work already exists.", false},
        {" #WORK ", "#work already exists.", false},
        {"my tag", invalid, false},
        {"tag!", invalid, false},
        {"   ", invalid, false},
        {"#", invalid, false},
        // An emptied field is no mistake yet, but nothing to save either.
        {"", std::nullopt, false},
        // The tag's own name, however typed, changes nothing.
        {"#Home", std::nullopt, false},
        {"Client-42", std::nullopt, true},
        {"Ärger_1", std::nullopt, true},
    };
    // One sheet takes all the rows, so a message must also go away again, as from "#" to the empty
    // text. It is never shown: visibleTexts asks isVisibleTo, which tells what would be visible if
    // the sheet were.
    TagEditorView sheet({homeTag, Operation::rename}, *store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        nameField(sheet).setText(QString::fromUtf8(c.typed));
        const QStringList texts = visibleTexts(sheet);
        EXPECT_EQ(texts.contains(invalidName) || texts.contains(QStringLiteral("#work already exists.")),
                  c.message.has_value());
        if (c.message) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(*c.message)));
        }
        EXPECT_EQ(button(sheet, QStringLiteral("Rename")).isEnabled(), c.canRename);
    }
}

TEST_F(TagsSettingsTest, ReturnOnANameThatCannotBeSavedKeepsTheSheetOpen) {
    start({}, {workTag, homeTag});
    const auto page = showPage();
    TagEditorView* sheet = choose(*page, QStringLiteral("home"), QStringLiteral("Rename…"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QLineEdit& name = nameField(*sheet);
    name.selectAll();
    QTest::keyClicks(&name, QStringLiteral("work"));
    QTest::keyClick(&name, Qt::Key_Return);
    EXPECT_EQ(page->editor(), sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("work"), QStringLiteral("home")}));

    // Escape leaves without a change.
    QTest::keyClick(&name, Qt::Key_Escape);
    EXPECT_TRUE(closes(*page));
    EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("work"), QStringLiteral("home")}));
    // No undo step is left behind by the refused name or by leaving.
    EXPECT_FALSE(undoButton(*page).isEnabled());
}

TEST_F(TagsSettingsTest, ASaveTheStoreRefusesShowsItsMessageAndKeepsTheSheet) {
    start({}, {workTag, homeTag});
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"work", "A tag with this name already exists. Use Merge to combine them."},
        {"a b", "Use letters, numbers, hyphens, or underscores for a tag."},
    };
    for (const Case& c : cases) {
        TagEditorView sheet({homeTag, Operation::rename}, *store);
        sheet.show();
        nameField(sheet).setText(QString::fromUtf8(c.typed));
        // Called directly because the button is disabled for these names. So the store itself
        // refuses, and its wording differs from the message shown while typing.
        sheet.save();
        EXPECT_TRUE(shows(sheet, QString::fromUtf8(c.message))) << c.typed;
        EXPECT_TRUE(sheet.isVisible());
        // Typing on keeps the message until the next save.
        nameField(sheet).setText(QStringLiteral("garden"));
        EXPECT_TRUE(shows(sheet, QString::fromUtf8(c.message))) << c.typed;
    }
    EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("work"), QStringLiteral("home")}));
}

TEST_F(TagsSettingsTest, MergingMovesEveryThreadToTheChosenTagAtTheEarlierPosition) {
    // Three arrangements of the merged tag and its destination: work before home, home before
    // work, and work alone. All three threads carry work, hence the count of 3 below.
    start({tagged(1, {workTag.id, sprint2Tag.id, homeTag.id}), tagged(2, {homeTag.id, workTag.id}),
           tagged(3, {workTag.id})},
          {workTag, homeTag, sprint10Tag, sprint2Tag});
    const auto page = showPage();
    TagEditorView* sheet = choose(*page, QStringLiteral("work"), QStringLiteral("Merge into…"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(shows(*sheet, QStringLiteral("Merge Tags")));
    EXPECT_TRUE(shows(*sheet, QStringLiteral("#work")));
    EXPECT_TRUE(shows(*sheet, QStringLiteral("3 threads affected")));
    QComboBox& picker = destinationPicker(*sheet);
    // The tag being merged is not offered, and numbers in names are ordered as numbers: sprint-2
    // stands before sprint-10, though the store has them the other way round.
    EXPECT_EQ(choices(picker), (QStringList{QStringLiteral("Choose a tag…"), QStringLiteral("#home"),
                                            QStringLiteral("#sprint-2"), QStringLiteral("#sprint-10")}));
    EXPECT_EQ(picker.currentIndex(), 0);
    QPushButton& merge = button(*sheet, QStringLiteral("Merge"));
    EXPECT_FALSE(merge.isEnabled());

    picker.setFocus();
    // One step down from the prompt selects #home; Return on the picker then saves like the Merge
    // button.
    QTest::keyClick(&picker, Qt::Key_Down);
    ASSERT_EQ(picker.currentText(), QStringLiteral("#home"));
    EXPECT_TRUE(merge.isEnabled());
    QTest::keyClick(&picker, Qt::Key_Return);
    EXPECT_TRUE(closes(*page));

    EXPECT_EQ(tagNames(),
              (QStringList{QStringLiteral("home"), QStringLiteral("sprint-10"), QStringLiteral("sprint-2")}));
    // Thread 1 had work, sprint-2, home: home takes the place of work at the front and its later
    // entry goes, which leaves home, sprint-2. In thread 2 home was already first, so work just
    // drops out. The thread made by tagged(1, ...) has the ID fixedID(101).
    EXPECT_EQ(store->thread(fixedID(101))->tagIDs, (QList<QUuid>{homeTag.id, sprint2Tag.id}));
    EXPECT_EQ(store->thread(fixedID(102))->tagIDs, QList<QUuid>{homeTag.id});
    EXPECT_EQ(store->thread(fixedID(103))->tagIDs, QList<QUuid>{homeTag.id});
    EXPECT_TRUE(QTest::qWaitFor([&] { return undoButton(*page).toolTip() == u"Undo Merge Tags"; }));
    EXPECT_EQ(rows(*page).front(), QStringLiteral("home, 3 threads"));
}

TEST_F(TagsSettingsTest, TheSheetCannotSaveOnceItsTagIsGone) {
    start({tagged(1, {workTag.id})}, {workTag, homeTag, sprint2Tag});
    TagEditorView rename({workTag, Operation::rename}, *store);
    nameField(rename).setText(QStringLiteral("job"));
    TagEditorView merge({workTag, Operation::merge}, *store);
    destinationPicker(merge).setCurrentIndex(1);
    ASSERT_TRUE(button(rename, QStringLiteral("Rename")).isEnabled());
    ASSERT_TRUE(button(merge, QStringLiteral("Merge")).isEnabled());

    // Merged away elsewhere, for instance from the overlay.
    ASSERT_TRUE(store->mergeTag(workTag.id, sprint2Tag.id));
    EXPECT_FALSE(button(rename, QStringLiteral("Rename")).isEnabled());
    EXPECT_FALSE(button(merge, QStringLiteral("Merge")).isEnabled());
    EXPECT_TRUE(shows(merge, QStringLiteral("0 threads affected")));
    rename.show();
    rename.save();
    EXPECT_TRUE(shows(rename, QStringLiteral("The tag no longer exists.")));

    // Undone, the tag is back and so is the choice.
    ASSERT_TRUE(store->undo());
    // The typed "job" and the chosen #home have outlived the time without the tag, so nothing has
    // to be entered again.
    EXPECT_TRUE(button(rename, QStringLiteral("Rename")).isEnabled());
    EXPECT_TRUE(button(merge, QStringLiteral("Merge")).isEnabled());
    EXPECT_EQ(destinationPicker(merge).currentText(), QStringLiteral("#home"));

    // A chosen destination that vanishes leaves no choice.
    ASSERT_TRUE(store->mergeTag(homeTag.id, sprint2Tag.id));
    // Back to the prompt, not on to #sprint-2, which now stands at the index #home had: otherwise
    // Merge could go to a tag nobody chose.
    EXPECT_EQ(destinationPicker(merge).currentIndex(), 0);
    EXPECT_FALSE(button(merge, QStringLiteral("Merge")).isEnabled());
    EXPECT_EQ(choices(destinationPicker(merge)),
              (QStringList{QStringLiteral("Choose a tag…"), QStringLiteral("#sprint-2")}));
}

} // namespace
} // namespace vorla::testing
