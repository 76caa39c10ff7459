/*
 * Exercises a one-line text field bound both ways to a value held elsewhere. An edit or caret move
 * is published on a later turn of the event loop, while a value set from outside is applied to the
 * field at once and not sent back. One fixture binds the field to a real session's search input,
 * the other to a plain holder whose writes can be counted. The tests therefore read the field
 * directly after a change, wait for the published value, and turn the event loop once more where
 * no further write may follow. The tint tests render the window and search its pixels.
 */
#include "Features/Overlay/Views/Common/OverlayTextField.h"

#include "DesignSystem/TextPaste.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/OverlayKeyEvent.h"
#include "Features/Overlay/Session/Flows/TagFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Views/Common/OverlayKeyboard.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/TextInputHolder.h"
#include "Features/Overlay/Views/TypedText.h"

#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::TextInputHolder;
using testing::typeAtOnce;

// A window that holds one field and has the keyboard.
struct FieldWindow {
    QWidget window;
    OverlayTextField* field = nullptr;

    // The binding and options are taken by value and moved on, so a caller may keep its own
    // binding, as the session fixture does.
    FieldWindow(TextInputBinding binding, OverlayTextField::Options options) {
        auto* layout = new QVBoxLayout(&window);
        field = new OverlayTextField(std::move(binding), std::move(options));
        layout->addWidget(field);
        window.resize(420, 60);
        window.show();
        window.activateWindow();
        // A constructor cannot use the fatal assertions, since they return from the function; a
        // failure here is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The window gave the field its focus when it became active; focus arrives anew for the reason given.
    void focus(Qt::FocusReason reason = Qt::OtherFocusReason) {
        // Setting the focus on a field that already has it delivers no focus event, so the reason
        // would have no effect without this step.
        field->clearFocus();
        field->setFocus(reason);
        EXPECT_TRUE(field->hasFocus());
    }
};

OverlayTextField::Options searchOptions(bool highlightsTags = true) {
    // The last three flags are, in order, whether it is a search field, whether hashtags are
    // tinted, and whether editing starts at the end.
    return {u"Search threads"_s, u"Search"_s, VorlaFont::system(15), true, highlightsTags, false};
}

class OverlayTextFieldSessionTest : public testing::OverlaySessionTest {
protected:
    void SetUp() override {
        // The one tag gives the tag cycling test something to complete "#de" to.
        start({}, {WorkTag{QUuid::createUuid(), u"design"_s}});
        // The search field writes its edits back as the list view binds it.
        binding = TextInputBinding::of(
            session->list(), &OverlayList::searchInput,
            [this](const OverlayTextInput& input) { session->list().setSearchInput(input); },
            &OverlayList::queryChanged);
        // The binding refers to the session's list, so the session has to be started first.
        window = std::make_unique<FieldWindow>(binding, searchOptions());
        window->focus();
    }

    OverlayTextField* field() const { return window->field; }
    // Reads the session's side of the binding; the field's own state may be ahead of it until the
    // next turn.
    OverlayTextInput published() const { return session->list().searchInput(); }

    TextInputBinding binding;
    std::unique_ptr<FieldWindow> window;
};

TEST_F(OverlayTextFieldSessionTest, TypingReachesTheSessionOnTheNextTurnExactly) {
    QTest::keyClick(field(), Qt::Key_A);
    // Checked before the event loop turns, while the write is still waiting.
    EXPECT_EQ(published().text, QString()) << "not written inside the edit itself";
    ASSERT_TRUE(testing::eventually([&] { return published().text == u"a"_s; }));
    EXPECT_EQ(published().selection, (TextRange{1, 0}));

    typeAtOnce(field(), u"ö"_s);
    typeAtOnce(field(), u"🎉"_s);
    typeAtOnce(field(), u"e\u0301"_s);
    ASSERT_TRUE(testing::eventually([&] { return published().text == u"aö🎉e\u0301"_s; }));
    // The units add up as 1 for "a", 1 for "ö", 2 for the emoji and 2 for "e" with its combining
    // accent, which puts the caret at 6.
    EXPECT_EQ(published().selection, (TextRange{6, 0})) << "counted in UTF-16 units";
}

TEST_F(OverlayTextFieldSessionTest, CaretMovesAndSelectionsReachTheSession) {
    typeAtOnce(field(), u"hi 👋 you"_s);
    // The emoji takes two units, so the nine come from 3 before it, 2 for it and 4 after it.
    ASSERT_TRUE(testing::eventually([&] { return published().selection == (TextRange{9, 0}); }));

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TextRange selection;
    };
    // Ranges are location and length. Three plain steps go from 9 to 6, the first shifted step
    // selects the space at 5, and the next jumps over both units of the emoji to 3, giving {3, 3}.
    // Home drops the selection, and Shift+End selects all nine units.
    const Step steps[] = {
        {Qt::Key_Left, Qt::NoModifier, {8, 0}},    {Qt::Key_Left, Qt::NoModifier, {7, 0}},
        {Qt::Key_Left, Qt::NoModifier, {6, 0}},    {Qt::Key_Left, Qt::ShiftModifier, {5, 1}},
        {Qt::Key_Left, Qt::ShiftModifier, {3, 3}}, {Qt::Key_Home, Qt::NoModifier, {0, 0}},
        {Qt::Key_End, Qt::ShiftModifier, {0, 9}},
    };
    for (const Step& step : steps) {
        QTest::keyClick(field(), step.key, step.modifiers);
        EXPECT_TRUE(testing::eventually([&] { return published().selection == step.selection; }))
            << step.selection.location << "," << step.selection.length << " is "
            << published().selection.location << "," << published().selection.length;
        // Moving the caret publishes a new selection only; the text has to come through each step
        // unchanged.
        EXPECT_EQ(published().text, u"hi 👋 you"_s);
    }
}

TEST_F(OverlayTextFieldSessionTest, ATagTheSessionWritesReplacesTheTextAndItsUndo) {
    typeAtOnce(field(), u"#de"_s);
    ASSERT_TRUE(testing::eventually([&] { return published().text == u"#de"_s; }));
    // Makes sure that there is a history to lose, or the later check would prove nothing.
    ASSERT_TRUE(field()->isUndoAvailable());

    // The session changes the search text itself here, and the field hears of it through the
    // signal in its binding.
    session->tagFlows().cycle(OverlayField::search);
    ASSERT_NE(session->list().searchInput().text, u"#de"_s);
    EXPECT_EQ(field()->text(), session->list().searchInput().text) << "at once, not on a later turn";
    EXPECT_EQ(field()->currentInput().selection, session->list().searchInput().selection);
    EXPECT_FALSE(field()->isUndoAvailable());
    // Gives a publish still queued from the typing its turn; if it carried the old text, it would
    // overwrite the tag.
    QCoreApplication::processEvents();
    EXPECT_EQ(field()->text(), session->list().searchInput().text) << "no echo of the old text";
}

class OverlayTextFieldTest : public ::testing::Test {
protected:
    std::unique_ptr<FieldWindow> show(OverlayTextField::Options options) {
        // Each window is owned by the test that asks for it and goes before the holder, a member
        // of the fixture, which its field is bound to.
        return std::make_unique<FieldWindow>(holder.binding(), std::move(options));
    }

    TextInputHolder holder;
};

TEST_F(OverlayTextFieldTest, AnEqualValueFromOutsideKeepsTheUndoHistory) {
    const auto window = show(searchOptions());
    window->focus();
    typeAtOnce(window->field, u"ab"_s);
    ASSERT_TRUE(testing::eventually([&] { return holder.input().text == u"ab"_s; }));
    const int writes = holder.writes;

    // Setting the text of a line edit clears its undo history even when the text is the same, so
    // an equal value must be recognised and left alone.
    holder.assign(holder.input());
    EXPECT_TRUE(window->field->isUndoAvailable());
    QCoreApplication::processEvents();
    // The turn of the event loop matters: a wrongly queued write would only be counted after it.
    EXPECT_EQ(holder.writes, writes) << "an outside value is never published back";
}

TEST_F(OverlayTextFieldTest, ForgettingTheUndoHistoryKeepsTextAndSelectionAndPublishesNothing) {
    const auto window = show(searchOptions());
    window->focus();
    typeAtOnce(window->field, u"#ab cd"_s);
    QTest::keyClick(window->field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(window->field, Qt::Key_Left, Qt::ShiftModifier);
    // The caret starts at 6 and two shifted steps to the left select the last two units. Waiting
    // for the publish keeps it out of the count taken next.
    ASSERT_TRUE(testing::eventually([&] { return holder.input().selection == TextRange{4, 2}; }));
    const int writes = holder.writes;

    window->field->forgetUndoHistory();
    EXPECT_FALSE(window->field->isUndoAvailable());
    EXPECT_EQ(window->field->currentInput(), (OverlayTextInput{u"#ab cd"_s, {4, 2}}));
    // The range {4, 2} looks the same whether it was made from the left or the right. The cursor
    // at 4 shows that the anchor stayed at 6, so a further Shift+Left would extend it.
    EXPECT_EQ(window->field->cursorPosition(), 4) << "the selection still grows to the left";
    QCoreApplication::processEvents();
    EXPECT_EQ(holder.writes, writes);
}

// The app reads what another program holds on the clipboard itself, with little patience; the field pastes
// what that reading gives in place of its selection, and a clipboard without text pastes nothing.
TEST_F(OverlayTextFieldTest, PastesWhatTheAppsReaderGives) {
    std::optional<QString> clipboard = u"read by the app"_s;
    // The reader looks at the local variable each time, so assigning to it later changes what the
    // next paste finds.
    textPaste::setReader([&clipboard](QClipboard::Mode) { return clipboard; });
    // The reader is shared by the whole process and refers to a local variable, so it has to be
    // removed before that variable goes.
    const auto restore = qScopeGuard([] { textPaste::setReader({}); });
    // A different text on Qt's clipboard makes it visible which of the two sources was pasted.
    QApplication::clipboard()->setText(u"held by Qt"_s);
    const auto window = show(searchOptions());
    window->focus();
    typeAtOnce(window->field, u"find "_s);
    QTest::keyClick(window->field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->field->text(), u"find read by the app"_s);
    QTest::keyClick(window->field, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(window->field->text(), u"find read by the appread by the app"_s) << "Shift+Insert pastes too";

    // No value stands for a clipboard without text. Everything is selected first, so a paste that
    // replaced the selection with nothing would empty the field.
    clipboard = std::nullopt;
    window->field->selectAll();
    QTest::keyClick(window->field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->field->text(), u"find read by the appread by the app"_s);
}

// On a busy machine the keys typed and the command key behind them arrive in one burst, before the field's
// turn to publish comes.
TEST_F(OverlayTextFieldTest, ACommandKeyRightBehindTypingIsDecidedOnEverythingTyped) {
    const auto window = show(searchOptions());
    window->focus();
    QString textOnReturn;
    // Typed keys are let through to the field. On Return the handler notes what has been published
    // by then, which is what a command would act on.
    OverlayKeyboard keyboard(&window->window, [&](const OverlayKeyEvent& key, FocusedTextControl*) {
        if (!key.isReturn()) {
            return false;
        }
        textOnReturn = holder.input().text;
        return true;
    });
    // The text comes in two pieces and Return follows without a wait for the publish, so the
    // pending input has to be written before the handler is called.
    typeAtOnce(window->field, u"Offs"_s);
    typeAtOnce(window->field, u"ite"_s);
    QTest::keyClick(window->field, Qt::Key_Return);
    EXPECT_EQ(textOnReturn, u"Offsite"_s);
}

// The overlay shown again selects the kept search as the field takes the focus; an update of the session
// that comes before that selection is published must not put the old caret back, or what is typed next
// would be added to the kept search instead of replacing it.
TEST_F(OverlayTextFieldTest,
       TakingTheFocusSelectsTheWholeSearchUntilPublishedWhateverTheSessionSaysMeanwhile) {
    const auto window = show(searchOptions());
    // The text is 11 units long, so this leaves the caret at its end with nothing selected.
    holder.assign({u"kept search"_s, {11, 0}});
    window->field->clearFocus();
    window->field->takeFocus();
    // The holder still has the caret at 11, as the field's new selection has not been published.
    // Assigning that value again plays the part of a session update in this gap.
    holder.assign(holder.input());
    EXPECT_EQ(window->field->currentInput().selection, (TextRange{0, 11})) << "before the publish";
    ASSERT_TRUE(testing::eventually([&] { return holder.input().selection == TextRange{0, 11}; }));
    // Typing replaces the text only if the selection survived; otherwise the result would be "kept
    // searchnew".
    typeAtOnce(window->field, u"new"_s);
    EXPECT_TRUE(testing::eventually([&] { return holder.input().text == u"new"_s; }));
}

TEST_F(OverlayTextFieldTest, AnOutsideSelectionBeyondTheTextLeavesTheFieldsCaret) {
    const auto window = show(searchOptions());
    window->focus();
    holder.assign({u"abc"_s, {1, 1}});
    EXPECT_EQ(window->field->currentInput(), (OverlayTextInput{u"abc"_s, {1, 1}}));
    // The range would end at 5 + 4 = 9 in a text of 6 units. The text is taken over and the range
    // is not, so the caret stays at the end, where setting the text put it.
    holder.assign({u"abcdef"_s, {5, 4}});
    EXPECT_EQ(window->field->text(), u"abcdef"_s);
    EXPECT_EQ(window->field->currentInput().selection, (TextRange{6, 0}));
    // A negative location is refused in the same way, even with an equal text and an empty range.
    holder.assign({u"abcdef"_s, {-1, 0}});
    EXPECT_EQ(window->field->currentInput().selection, (TextRange{6, 0}));
}

// In "hello", {5, 0} is the caret at the end and {0, 5} is everything selected. The caret goes to
// the end only for a plain field with the flag set; the third case sets the flag on a search field
// too, and the whole selection wins.
TEST_F(OverlayTextFieldTest, FocusStartsAtTheEndOnlyWhereAskedAndPublishesTheCaret) {
    // How the keyboard reaches the field: by Tab, through the field's own call in an active
    // window, or through that call while another window is still active.
    enum class Arrival { tab, overlay, beforeTheWindowIsActive };
    struct Case {
        const char* name;
        bool isSearch;
        bool startsEditingAtEnd;
        Arrival arrival;
        TextRange selection;
    };
    // Tab focus selects the whole text on this platform; so does the overlay handing the keyboard on, also
    // while its window is on its way to the screen and not active yet.
    const Case cases[] = {
        {"plain field at the end", false, true, Arrival::tab, {5, 0}},
        {"plain field with the platform's selection", false, false, Arrival::tab, {0, 5}},
        {"search field keeps the platform's selection", true, true, Arrival::tab, {0, 5}},
        {"search field the overlay focuses", true, false, Arrival::overlay, {0, 5}},
        {"search field focused before the window is active",
         true,
         false,
         Arrival::beforeTheWindowIsActive,
         {0, 5}},
        {"plain field the overlay focuses at the end", false, true, Arrival::beforeTheWindowIsActive, {5, 0}},
    };
    for (const Case& example : cases) {
        // The caret is put back to the start, so neither expected selection can be left over from
        // the case before.
        holder.assign({u"hello"_s, {0, 0}});
        const auto window = show(
            {u""_s, u"Title"_s, VorlaFont::system(15), example.isSearch, false, example.startsEditingAtEnd});
        switch (example.arrival) {
        case Arrival::tab:
            window->focus(Qt::TabFocusReason);
            break;
        case Arrival::beforeTheWindowIsActive: {
            // The order matters: another window takes the active state, the field asks for the
            // focus while its own window is inactive, and only then is that window activated. The
            // selection has to survive this late arrival.
            window->field->clearFocus();
            QWidget other;
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            window->field->takeFocus();
            window->window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window->window));
            break;
        }
        case Arrival::overlay:
            window->field->clearFocus();
            window->field->takeFocus();
            break;
        }
        // The field is checked at once and the holder after a wait, so a case also fails if the
        // right selection is shown but not published.
        EXPECT_EQ(window->field->currentInput().selection, example.selection) << example.name;
        EXPECT_TRUE(testing::eventually([&] { return holder.input().selection == example.selection; }))
            << example.name;
    }
}

// The columns of the field in which the tag tint shows, as runs of adjacent columns.
QList<std::pair<int, int>> tintedColumns(QWidget& window, const QColor& accent) {
    const QImage image = window.grab().toImage();
    const QColor background = window.palette().color(QPalette::Window);
    // The tint is the accent laid over the background at 18 percent. On white, an accent channel
    // of 20 gives 255 - 235 * 0.18 = 212.7, cut to 212.
    const auto blend = [&](int base, int tint) { return base + (tint - base) * 0.18; };
    const QColor expected(static_cast<int>(blend(background.red(), accent.red())),
                          static_cast<int>(blend(background.green(), accent.green())),
                          static_cast<int>(blend(background.blue(), accent.blue())));
    QList<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        // One matching pixel is enough for a column, since the letters drawn over the tint hide
        // parts of it.
        bool tinted = false;
        for (int y = 0; y < image.height() && !tinted; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may differ by up to 3, which absorbs rounding in the painting.
            tinted = std::abs(pixel.red() - expected.red()) <= 3 &&
                     std::abs(pixel.green() - expected.green()) <= 3 &&
                     std::abs(pixel.blue() - expected.blue()) <= 3;
        }
        if (!tinted) {
            continue;
        }
        // A column next to the last run extends it, any other starts a new one: columns 10, 11, 12
        // and 20 give (10, 12) and (20, 20). Both ends are inclusive.
        if (!runs.isEmpty() && runs.last().second == x - 1) {
            runs.last().second = x;
        } else {
            runs.append({x, x});
        }
    }
    return runs;
}

TEST_F(OverlayTextFieldTest, TintsEachHashtagAndFollowsEdits) {
    const QColor accent(230, 20, 20);
    // Builds a fresh window for each text, so no tint from an earlier text can be found.
    const auto tinted = [&](bool highlightsTags, const QString& text) {
        holder.assign(OverlayTextInput::caretAtEnd(text));
        const auto window = show(searchOptions(highlightsTags));
        QPalette palette = window->window.palette();
        // The expected colour is worked out from the window's background, so it is fixed here
        // together with the accent instead of being left to the desktop's theme.
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::Highlight, accent);
        window->window.setPalette(palette);
        return tintedColumns(window->window, accent);
    };
    // A hash counts after a bracket, and digits and underscores belong to the tag. The one in
    // "x#no" follows a letter and starts none, which leaves two runs.
    const QList<std::pair<int, int>> tags = tinted(true, u"#alpha then (#beta_2 and x#no"_s);
    ASSERT_EQ(tags.size(), 2);
    const QFontMetrics metrics(VorlaFont::system(15));
    // Both ends of a run are inclusive, hence the 1 added to get its width.
    EXPECT_NEAR(tags[0].second - tags[0].first + 1, metrics.horizontalAdvance(u"#alpha"_s), 3);
    EXPECT_NEAR(tags[1].second - tags[1].first + 1, metrics.horizontalAdvance(u"#beta_2"_s), 3);
    // Comparing the two starts with each other leaves the field's left margin out of the sum.
    EXPECT_NEAR(tags[1].first - tags[0].first, metrics.horizontalAdvance(u"#alpha then ("_s), 3);

    EXPECT_TRUE(tinted(false, u"#alpha then #beta"_s).isEmpty());
    // The text has a hash and tinting is on, so only the letter in front of the hash keeps it
    // plain.
    EXPECT_TRUE(tinted(true, u"no#tags here"_s).isEmpty());
}

TEST_F(OverlayTextFieldTest, EditingATagAwayRemovesItsTint) {
    holder.assign(OverlayTextInput::caretAtEnd(u"note #x"_s));
    const auto window = show(searchOptions());
    QPalette palette = window->window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->window.setPalette(palette);
    // The test keeps the palette's own highlight colour and searches for a tint made from it.
    const QColor accent = palette.color(QPalette::Highlight);
    window->focus();
    ASSERT_EQ(tintedColumns(window->window, accent).size(), 1);
    // Two steps back remove "x" and then the hash, leaving "note " with its trailing space.
    QTest::keyClick(window->field, Qt::Key_Backspace);
    QTest::keyClick(window->field, Qt::Key_Backspace);
    ASSERT_TRUE(testing::eventually([&] { return holder.input().text == u"note "_s; }));
    EXPECT_TRUE(tintedColumns(window->window, accent).isEmpty());
}

} // namespace
} // namespace vorla
