/*
 * Exercises the status text editor on its own and bound to a real overlay session. Each test opens
 * the editor in a small window, drives it with key presses, pastes, drops or outside assignments,
 * and compares the document with the value held at the other end of its binding. The local tests
 * bind to a plain holder that also counts writes; the session tests bind to the composer and let
 * the places flow take pastes. Clipboard contents are replaced as the tests run, so each paste
 * test fills the clipboard before it pastes.
 */
#include "Features/Overlay/Views/Common/StatusTextEditor.h"

#include "DesignSystem/TextPaste.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/TextInputHolder.h"
#include "Features/Overlay/Views/TypedText.h"
#include "Features/Threads/ThreadLink.h"
#include "Foundation/PastedText.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::TextInputHolder;
using testing::typeAtOnce;

// Goes through the application clipboard, so whatever it held before is lost, and then through the
// editor's own paste entry point. A paste handler therefore gets its chance before the text is
// inserted.
void pasteText(StatusTextEditor& editor, const QString& text) {
    QApplication::clipboard()->setText(text);
    editor.paste();
}

// An editor in a window that lays it out at a fixed width, as the composer does.
struct EditorWindow {
    // Adding the editor to this window's layout makes the window its parent, so the editor is
    // destroyed with the window and the raw pointer is valid for the whole life of this struct.
    QWidget window;
    StatusTextEditor* editor = nullptr;

    // The window must be active before the editor can hold the keyboard focus, hence the wait
    // ahead of setFocus. The check is an EXPECT because the fatal ASSERT macros return from the
    // function and cannot be used in a constructor.
    EditorWindow(TextInputBinding binding, StatusTextEditor::PasteHandler handlePaste = {}) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        editor = new StatusTextEditor(std::move(binding), std::move(handlePaste));
        layout->addWidget(editor);
        // The stretch takes up what is left of the 400 pixels, so the editor's height is the one
        // it asks for and not the window's.
        layout->addStretch();
        window.resize(360, 400);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        editor->setFocus();
    }

    // Line spacing can be fractional while widget heights are whole pixels, so it is rounded up: a
    // spacing of 16.3 counts as 17.
    int lineHeight() const {
        return static_cast<int>(std::ceil(QFontMetricsF(editor->font()).lineSpacing()));
    }
};

class StatusTextEditorTest : public ::testing::Test {
protected:
    // Belongs to the fixture so that it outlives the EditorWindow each test creates on its stack,
    // whose binding works on it.
    TextInputHolder holder;
};

TEST_F(StatusTextEditorTest, PublishesEveryEditAndCaretMoveAtOnce) {
    EditorWindow window(holder.binding());
    typeAtOnce(window.editor, u"ok 👍"_s);
    // Positions count UTF-16 units: "ok " takes three and the emoji two, which puts the caret at
    // 5. Shift+Left must then select the whole emoji, start 3 and length 2, since stopping at 4
    // would split a surrogate pair. Return replaces that selection with a newline, leaving the
    // caret at 4.
    EXPECT_EQ(holder.input(), (OverlayTextInput{u"ok 👍"_s, {5, 0}}));
    QTest::keyClick(window.editor, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(holder.input().selection, (TextRange{3, 2}));
    QTest::keyClick(window.editor, Qt::Key_Return);
    EXPECT_EQ(holder.input(), (OverlayTextInput{u"ok \n"_s, {4, 0}}));
}

TEST_F(StatusTextEditorTest, AnOutsideValueReplacesTheTextAndItsUndoButAnEqualOneDoesNot) {
    EditorWindow window(holder.binding());
    typeAtOnce(window.editor, u"draft"_s);
    ASSERT_TRUE(window.editor->document()->isUndoAvailable());
    // Baseline for the checks below: typing has already written to the holder, and neither
    // assignment from outside may add to the count.
    const int writes = holder.writes;

    // Assigning the value the editor already shows must be a no-op; replacing the document here
    // would throw away the user's undo history.
    holder.assign(holder.input());
    EXPECT_TRUE(window.editor->document()->isUndoAvailable());
    EXPECT_EQ(holder.writes, writes);

    holder.assign({u"restored text"_s, {0, 8}});
    EXPECT_EQ(window.editor->toPlainText(), u"restored text"_s);
    EXPECT_EQ(window.editor->currentInput().selection, (TextRange{0, 8}));
    EXPECT_FALSE(window.editor->document()->isUndoAvailable());
    EXPECT_EQ(holder.writes, writes) << "an outside value is never published back";

    // The range starts at 3 and is 9 long, so it would end at 12 in a text of 5 characters. The
    // text must still arrive, and the selection must stay within it.
    holder.assign({u"short"_s, {3, 9}});
    EXPECT_EQ(window.editor->toPlainText(), u"short"_s);
    EXPECT_TRUE(window.editor->currentInput().selection.end() <= 5)
        << "a selection that does not fit is left";
}

TEST_F(StatusTextEditorTest, GrowsLineByLineUpToItsLimitAndScrollsWithoutAScrollBar) {
    EditorWindow window(holder.binding());
    const int line = window.lineHeight();
    // The height settles through layout events after the window is shown or the text changes, so
    // it is polled instead of read once.
    EXPECT_TRUE(testing::eventually([&] { return window.editor->height() == line; }))
        << window.editor->height();

    QTest::keyClick(window.editor, Qt::Key_Return);
    EXPECT_TRUE(testing::eventually([&] { return window.editor->height() == 2 * line; }))
        << window.editor->height();
    // A value above 0 would mean the first line had been scrolled out of view while the editor was
    // still one line high.
    EXPECT_EQ(window.editor->verticalScrollBar()->value(), 0) << "both lines show";
    EXPECT_EQ(window.editor->verticalScrollBar()->maximum(), 0) << "two lines fit without scrolling";

    // Thirty lines are meant to exceed the limit, so the height must stop exactly at maximumHeight
    // and the remainder become scroll range, with the bar itself still hidden.
    holder.assign(OverlayTextInput::caretAtEnd(QStringList(30, u"line"_s).join(u'\n')));
    EXPECT_TRUE(testing::eventually([&] {
        return window.editor->height() == StatusTextEditor::maximumHeight;
    })) << window.editor->height();
    EXPECT_FALSE(window.editor->verticalScrollBar()->isVisible());
    EXPECT_GT(window.editor->verticalScrollBar()->maximum(), 0) << "the rest scrolls";

    EXPECT_EQ(window.editor->heightForWidth(0), -1) << "no width, no height of its own";
}

TEST_F(StatusTextEditorTest, OffersEveryPasteToItsHandlerFirst) {
    QStringList offered;
    bool consume = true;
    // The handler's result decides the paste: true means it took the text and the editor inserts
    // nothing, false lets the text go in as usual. The flag is captured by reference, so the test
    // can switch the answer between pastes.
    EditorWindow window(holder.binding(), [&](const QString& text) {
        offered.append(text);
        return consume;
    });
    typeAtOnce(window.editor, u"a"_s);
    // Comparing step counts shows that a consumed paste leaves no empty undo step behind, which
    // the unchanged text alone would not reveal.
    const int undoSteps = window.editor->document()->availableUndoSteps();

    pasteText(*window.editor, u"taken"_s);
    EXPECT_EQ(window.editor->toPlainText(), u"a"_s);
    EXPECT_EQ(window.editor->document()->availableUndoSteps(), undoSteps);

    consume = false;
    pasteText(*window.editor, u" kept"_s);
    EXPECT_EQ(window.editor->toPlainText(), u"a kept"_s);
    EXPECT_EQ(holder.input().text, u"a kept"_s);

    consume = true;
    // Data with URLs and no text of its own must still reach the handler, as the URL's text. The
    // clipboard takes ownership of the object, so it is allocated here and never deleted.
    auto* onlyURL = new QMimeData;
    onlyURL->setUrls({QUrl(u"https://example.com/x"_s)});
    QApplication::clipboard()->setMimeData(onlyURL);
    window.editor->paste();
    EXPECT_EQ(offered, (QStringList{u"taken"_s, u" kept"_s, u"https://example.com/x"_s}));
    EXPECT_EQ(window.editor->toPlainText(), u"a kept"_s);

    // With an empty handler nobody is asked, and the paste goes straight into the text.
    window.editor->setHandlePaste({});
    pasteText(*window.editor, u"!"_s);
    EXPECT_EQ(window.editor->toPlainText(), u"a kept!"_s);
}

TEST_F(StatusTextEditorTest, APasteDuringACompositionBypassesTheHandler) {
    QStringList offered;
    EditorWindow window(holder.binding(), [&](const QString& text) {
        offered.append(text);
        return true;
    });
    // Puts "ka" in as preedit text, with no commit, so the composition is still open when the
    // paste comes. The handler would consume any paste it was offered, so an empty list shows that
    // it was never asked.
    QInputMethodEvent composing(u"ka"_s, {});
    QApplication::sendEvent(window.editor, &composing);
    pasteText(*window.editor, u"x"_s);
    EXPECT_TRUE(offered.isEmpty());
}

TEST_F(StatusTextEditorTest, PastedStyledTextArrivesPlain) {
    EditorWindow window(holder.binding());
    auto* styled = new QMimeData;
    // The clipboard offers both forms. The plain one must arrive character for character: no bold,
    // straight quotes still straight, and the two hyphens not joined into a dash.
    styled->setHtml(u"<b>bold</b> \"quoted\" -- dash"_s);
    styled->setText(u"bold \"quoted\" -- dash"_s);
    QApplication::clipboard()->setMimeData(styled);
    window.editor->paste();
    EXPECT_EQ(holder.input().text, u"bold \"quoted\" -- dash"_s);
}

// Whatever the clipboard holds, or lacks, a paste from the keyboard, a menu or a drop inserts its text or
// nothing at all, and at most what a status can take without holding the app.
TEST_F(StatusTextEditorTest, APasteOfAnyClipboardInsertsItsTextOrNothing) {
    // Built once and captured by reference; QString shares its data, so filling the clipboard with
    // it again does not copy the characters. Only the first pastedText::longest of them may
    // arrive.
    const QString fiftyMegabytes(50 * 1024 * 1024, u'w');
    // Each case stores a function that fills the data instead of the data itself, because the
    // contents are needed three times and the clipboard takes ownership of each object it is
    // given. An empty expected string means that the paste must insert nothing.
    const struct {
        const char* name;
        std::function<void(QMimeData&)> fill;
        QString inserted;
    } cases[] = {
        {"nothing at all", [](QMimeData&) {}, QString()},
        {"empty text", [](QMimeData& data) { data.setText(QString()); }, QString()},
        {"only an image", [](QMimeData& data) { data.setImageData(QImage(4, 4, QImage::Format_RGB32)); },
         QString()},
        {"only a URI list", [](QMimeData& data) { data.setUrls({QUrl(u"file:///home/me/notes.txt"_s)}); },
         u"file:///home/me/notes.txt"_s},
        {"text", [](QMimeData& data) { data.setText(u"Venue booked"_s); }, u"Venue booked"_s},
        {"fifty megabytes of text", [&](QMimeData& data) { data.setText(fiftyMegabytes); },
         fiftyMegabytes.left(pastedText::longest)},
    };
    // Each case gets its own holder and window, so no text or undo history carries over from the
    // one before.
    for (const auto& test : cases) {
        TextInputHolder input;
        EditorWindow window(input.binding());
        const auto clipboard = [&test] {
            auto* data = new QMimeData;
            test.fill(*data);
            QApplication::clipboard()->setMimeData(data);
        };
        clipboard();
        QTest::keyClick(window.editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(window.editor->toPlainText(), test.inserted) << test.name << ", from the keyboard";
        window.editor->clear();
        clipboard();
        window.editor->paste();
        EXPECT_EQ(window.editor->toPlainText(), test.inserted) << test.name << ", from the menu";
        window.editor->clear();
        // Stays on the stack because, unlike the clipboard, a drop event does not take ownership
        // of its data.
        QMimeData dropped;
        test.fill(dropped);
        const QPoint middle = window.editor->viewport()->rect().center();
        // The enter event has to come first: Qt hands the following move and drop to the widget
        // that accepted the drag when it entered. The events go to the viewport, which is where a
        // scroll area receives drags.
        QDragEnterEvent enter(middle, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.editor->viewport(), &enter);
        QDragMoveEvent move(middle, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.editor->viewport(), &move);
        QDropEvent drop(middle, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.editor->viewport(), &drop);
        EXPECT_EQ(window.editor->toPlainText(), test.inserted) << test.name << ", dropped";
    }
}

// The app reads what another program holds on the clipboard itself, with little patience; the editor pastes
// what that reading gives, from the keyboard, from a menu and from the middle button's selection.
TEST_F(StatusTextEditorTest, PastesWhatTheAppsReaderGives) {
    QList<QClipboard::Mode> asked;
    // The reader is shared by the whole process, so the guard below puts the default back even
    // when a check ends the test early. It must be set before the key press that asks it.
    textPaste::setReader([&asked](QClipboard::Mode mode) {
        asked.append(mode);
        return std::optional(u"read by the app"_s);
    });
    const auto restore = qScopeGuard([] { textPaste::setReader({}); });
    // Qt's clipboard deliberately holds a different text, so the result tells which of the two
    // sources was pasted.
    QApplication::clipboard()->setText(u"held by Qt"_s);
    EditorWindow window(holder.binding());
    QTest::keyClick(window.editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window.editor->toPlainText(), u"read by the app"_s);
    // Comparing the whole list also proves that one paste asks the reader exactly once.
    EXPECT_EQ(asked, QList<QClipboard::Mode>{QClipboard::Clipboard});
}

class StatusTextEditorSessionTest : public testing::OverlaySessionTest {};

TEST_F(StatusTextEditorSessionTest, APastedThreadLinkBecomesAPlaceInsteadOfText) {
    const WorkThread open = testing::makeThread(u"Open"_s, ThreadTurn::mine, now);
    const WorkThread linked = testing::makeThread(u"Linked"_s, ThreadTurn::theirs, now);
    start({open, linked});
    session->navigationFlows().openThread(open.id);
    // The composer is read through statusInput, written through setStatusInput and watched through
    // its changed signal. The paste handler returns what pasteThreadLink reports, so a link it
    // accepts is not inserted as text.
    EditorWindow window(
        TextInputBinding::of(
            session->composer(), &ThreadComposer::statusInput,
            [this](const OverlayTextInput& input) { session->composer().setStatusInput(input); },
            &ThreadComposer::changed),
        [this](const QString& text) { return session->placesFlows().pasteThreadLink(text, now); });

    typeAtOnce(window.editor, u"Waiting on "_s);
    EXPECT_EQ(session->composer().statusInput().text, u"Waiting on "_s);
    pasteText(*window.editor, ThreadLink::text(linked.id));
    EXPECT_EQ(session->composer().statusInput().text, u"Waiting on "_s);
    EXPECT_EQ(window.editor->toPlainText(), u"Waiting on "_s);
    // Fatal on purpose, because first() on an empty list is invalid.
    ASSERT_EQ(session->places().draftPlaces().size(), 1);
    EXPECT_EQ(session->places().draftPlaces().first().targetThreadID, linked.id);

    // An ordinary web address is no thread link, so the flow declines it and the editor inserts it
    // at the caret.
    pasteText(*window.editor, u"https://example.com"_s);
    EXPECT_EQ(session->composer().statusInput().text, u"Waiting on https://example.com"_s);
}

TEST_F(StatusTextEditorSessionTest, ResettingTheComposerEmptiesTheEditorAndItsUndo) {
    const WorkThread open = testing::makeThread(u"Open"_s, ThreadTurn::mine, now);
    start({open});
    session->navigationFlows().openThread(open.id);
    EditorWindow window(TextInputBinding::of(
        session->composer(), &ThreadComposer::statusInput,
        [this](const OverlayTextInput& input) { session->composer().setStatusInput(input); },
        &ThreadComposer::changed));
    typeAtOnce(window.editor, u"half a thought"_s);
    // Without something to reset, the checks below would say nothing about the reset itself.
    ASSERT_TRUE(session->composerFlows().canResetComposer());
    // The reset reaches the editor as an outside value through the binding. Its undo history must
    // go too, or Ctrl+Z could bring back the discarded text.
    session->composerFlows().resetComposer();
    EXPECT_EQ(window.editor->toPlainText(), QString());
    EXPECT_FALSE(window.editor->document()->isUndoAvailable());
}

} // namespace
} // namespace vorla
