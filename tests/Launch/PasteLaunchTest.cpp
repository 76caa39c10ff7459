#include "OverlayLaunchFixture.h"

#include <QClipboard>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// Pasting on a desktop where the clipboard holds nothing, belongs to a program that never answers, or holds
// more than a status takes: the app pastes what there is, or nothing, and goes on taking keys.
class PasteLaunchTest : public OverlayLaunchFixture {
protected:
    // A thread with one status, made from the keyboard, and its screen open on the status field.
    void openThreadWithAStatus() {
        ASSERT_TRUE(showOverlay());
        ASSERT_NO_FATAL_FAILURE(createAndOpenThread(u"Offsite"_s, u"Kickoff"_s));
        ASSERT_EQ(savedThreads(databasePath()).size(), 1);
    }

    // The app took the paste and the next keys: it is still running, and what is typed into the empty
    // `control` arrives there.
    void expectStillTyping(const QString& control, const std::string& where) {
        EXPECT_TRUE(typeInto(control, u"ok"_s)) << where;
        EXPECT_EQ(vorla->state(), QProcess::Running) << where;
        press(u"ctrl+a"_s);
        press(u"BackSpace"_s);
        EXPECT_TRUE(reaches([](const OverlayState& state) { return state.text.isEmpty(); }, "an empty field"))
            << where;
    }
};

TEST_F(PasteLaunchTest, PastingAnEmptyClipboardOrOneOfAProgramThatNeverAnswersLeavesTheAppTyping) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(openThreadWithAStatus());

    // Nothing was ever copied on this display.
    press(u"ctrl+v"_s);
    expectStillTyping(u"Status update"_s, "the status field, nothing copied");
    press(u"ctrl+h"_s);
    ASSERT_TRUE(showsHistory());
    press(u"Return"_s);
    ASSERT_TRUE(shows(u"Edit status"_s, u"Edit status text"_s));
    press(u"ctrl+v"_s);
    press(u"End"_s);
    type(u"!"_s);
    EXPECT_TRUE(reaches([](const OverlayState& state) { return state.text == u"Kickoff!"_s; },
                        "History's status editor holding its status and what was typed after the paste"));
    EXPECT_EQ(vorla->state(), QProcess::Running);
    press(u"BackSpace"_s);
    ASSERT_TRUE(reaches([](const OverlayState& state) { return state.text == u"Kickoff"_s; },
                        "the status as it was"));
    press(u"Escape"_s);
    ASSERT_TRUE(showsHistory());
    press(u"Escape"_s);
    ASSERT_TRUE(shows(u"Offsite"_s, u"Status update"_s));

    // A program took the clipboard and hangs.
    X11Client stuck;
    stuck.takeClipboard();
    press(u"Escape"_s);
    ASSERT_TRUE(shows(u"Threads"_s, u"Search threads"_s));
    press(u"ctrl+v"_s);
    expectStillTyping(u"Search threads"_s, "the search field, a stuck owner");
    press(u"Return"_s);
    ASSERT_TRUE(shows(u"Offsite"_s, u"Status update"_s));
    press(u"ctrl+v"_s);
    expectStillTyping(u"Status update"_s, "the status field, a stuck owner");
}

// Twenty times what a status holds; fifty megabytes, which come in parts, are the clipboard reader's own
// test: here the sanitized test would spend longer making them than the app may wait for an answer.
TEST_F(PasteLaunchTest, PastingMegabytesTakesWhatAStatusHoldsAndLeavesTheAppTyping) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(openThreadWithAStatus());
    QGuiApplication::clipboard()->setText(QString(2 * 1024 * 1024, u'w'));
    // The test owns the clipboard now and answers for it from its event loop, which keeps running while the
    // key goes out and the status field fills.
    ASSERT_TRUE(QProcess::startDetached(u"xdotool"_s, {u"key"_s, u"ctrl+v"_s}));
    EXPECT_TRUE(reaches(
        [](const OverlayState& state) {
            return state.focus == u"Status update"_s && state.text.size() == 100'000;
        },
        "the status field holding the first hundred thousand characters"));
    press(u"ctrl+a"_s);
    press(u"BackSpace"_s);
    ASSERT_TRUE(reaches([](const OverlayState& state) { return state.text.isEmpty(); }, "an empty field"));
    expectStillTyping(u"Status update"_s, "after the paste");
}

} // namespace
} // namespace vorla
