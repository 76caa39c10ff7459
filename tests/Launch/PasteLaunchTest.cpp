#include "OverlayLaunchFixture.h"

#include <QClipboard>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype panelChange = 700 * 540 / 20;

// Pasting on a desktop where the clipboard holds nothing, belongs to a program that never answers, or holds
// more than a status takes: the app pastes what there is, or nothing, and goes on taking keys.
class PasteLaunchTest : public OverlayLaunchFixture {
protected:
    // A thread with one status, made from the keyboard, and its screen open on the status field.
    void openThreadWithAStatus() {
        overlay = showOverlay();
        ASSERT_TRUE(overlay);
        QImage before = settled(*overlay);
        press(u"ctrl+n"_s);
        changedFrom(*overlay, before, panelChange);
        press(u"ctrl+t"_s);
        type(u"Offsite"_s);
        press(u"Tab"_s);
        type(u"Kickoff"_s);
        ASSERT_EQ(lineBeforeCaret(), "Kickoff") << "the status field has the keyboard";
        press(u"ctrl+Return"_s);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return savedThreads(databasePath()).size() == 1; }, timeoutMilliseconds));
        before = settled(*overlay);
        press(u"Return"_s);
        changedFrom(*overlay, before, panelChange);
    }

    // The app took the paste and the next keys: it is still running, and what is typed arrives.
    void expectStillTyping(const std::string& where) {
        type(u"ok"_s);
        EXPECT_EQ(lineBeforeCaret(), "ok") << where;
        EXPECT_EQ(vorla->state(), QProcess::Running) << where;
        press(u"ctrl+a"_s);
        press(u"BackSpace"_s);
    }

    std::optional<QString> overlay;
};

TEST_F(PasteLaunchTest, PastingAnEmptyClipboardOrOneOfAProgramThatNeverAnswersLeavesTheAppTyping) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(openThreadWithAStatus());

    // Nothing was ever copied on this display.
    press(u"ctrl+v"_s);
    expectStillTyping("the status field, nothing copied");
    QImage before = settled(*overlay);
    press(u"ctrl+h"_s);
    changedFrom(*overlay, before, panelChange);
    before = picture(*overlay);
    press(u"Return"_s);
    changedFrom(*overlay, before, 2000);
    ASSERT_EQ(lineBeforeCaret(), "Kickoff") << "History's status editor has the keyboard";
    press(u"ctrl+v"_s);
    press(u"End"_s);
    EXPECT_EQ(lineBeforeCaret(), "Kickoff") << "History's status editor, nothing copied";
    EXPECT_EQ(vorla->state(), QProcess::Running);
    press(u"Escape"_s);
    press(u"Escape"_s);

    // A program took the clipboard and hangs.
    X11Client stuck;
    stuck.takeClipboard();
    before = settled(*overlay);
    press(u"Escape"_s);
    changedFrom(*overlay, before, panelChange);
    press(u"ctrl+v"_s);
    expectStillTyping("the search field, a stuck owner");
    press(u"Return"_s);
    press(u"ctrl+v"_s);
    expectStillTyping("the status field, a stuck owner");
}

TEST_F(PasteLaunchTest, PastingFiftyMegabytesTakesWhatAStatusHoldsAndLeavesTheAppTyping) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(openThreadWithAStatus());
    QGuiApplication::clipboard()->setText(QString(50 * 1024 * 1024, u'w'));
    // The test owns the clipboard now and answers for it from its event loop, which keeps running while the
    // key goes out and the status field fills.
    const QImage before = settled(*overlay);
    ASSERT_TRUE(QProcess::startDetached(u"xdotool"_s, {u"key"_s, u"ctrl+v"_s}));
    changedFrom(*overlay, before, 2000);
    QGuiApplication::clipboard()->setText(QString(), QClipboard::Selection);
    press(u"ctrl+a"_s);
    qsizetype pasted = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (pasted = QGuiApplication::clipboard()->text(QClipboard::Selection).size()) > 0; },
        timeoutMilliseconds));
    EXPECT_EQ(pasted, 100'000) << "a status takes the first hundred thousand characters";
    press(u"BackSpace"_s);
    expectStillTyping("after the paste");
}

} // namespace
} // namespace vorla
