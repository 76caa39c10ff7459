#include "ActiveOverlayFixture.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"

#include <functional>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

class OverlayEscapeTest : public ActiveOverlayTest {
protected:
    void SetUp() override {
        WorkThread offsite = makeThread(u"Offsite"_s, ThreadTurn::mine, now.addingSeconds(-7200));
        offsite.timeline.append(update(QUuid::createUuid(), now.addingSeconds(-3600), u"Venue booked"_s));
        thread = offsite;
    }

    bool toolIs(OverlayTool::Kind kind) const { return session->isToolOpen(kind); }
    bool asks(OverlayConfirmation confirmation) const { return session->confirmation() == confirmation; }

    WorkThread thread;
};

const Keystroke escape{Qt::Key_Escape};
const Keystroke enter{Qt::Key_Return};

// Every tool and every question the overlay can be left in, reached by the keys a user presses, and the
// keys that lead out of it (Escape, or the question's own answers). Out of each, the overlay is back on a
// screen whose field takes what is typed next, also when the overlay was hidden and shown again meanwhile.
TEST_F(OverlayEscapeTest, EveryToolAndQuestionLeadsBackToAFieldThatTakesTyping) {
    const struct {
        const char* name;
        bool fromList;
        QList<Keystroke> into;
        std::function<bool()> reached;
        QList<Keystroke> out;
    } cases[] = {
        {"reminder",
         false,
         {{Qt::Key_R, Qt::ControlModifier}},
         [this] { return toolIs(OverlayTool::Kind::reminder); },
         {escape}},
        {"reminder from the list",
         true,
         {{Qt::Key_R, Qt::ControlModifier}},
         [this] { return toolIs(OverlayTool::Kind::reminder); },
         {escape}},
        {"snooze",
         false,
         {{Qt::Key_S, Qt::ControlModifier}},
         [this] { return toolIs(OverlayTool::Kind::snooze); },
         {escape}},
        {"tags",
         false,
         {{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier}},
         [this] { return toolIs(OverlayTool::Kind::tags); },
         {escape}},
        {"History",
         false,
         {{Qt::Key_H, Qt::ControlModifier}},
         [this] { return toolIs(OverlayTool::Kind::history); },
         {escape}},
        {"status editor",
         false,
         {{Qt::Key_H, Qt::ControlModifier}, enter},
         [this] { return toolIs(OverlayTool::Kind::historyEditor); },
         {escape, escape}},
        {"Places",
         false,
         {{Qt::Key_P, Qt::ControlModifier}},
         [this] { return toolIs(OverlayTool::Kind::places); },
         {escape}},
        {"Place editor",
         false,
         {{Qt::Key_P, Qt::ControlModifier}, {Qt::Key_N, Qt::ControlModifier}},
         [this] { return toolIs(OverlayTool::Kind::placeEditor); },
         {escape, escape}},
        {"deleting the thread",
         false,
         {{Qt::Key_Backspace, Qt::ControlModifier}},
         [this] { return asks(OverlayConfirmation::deleteThread); },
         {escape}},
        {"deleting a status",
         false,
         {{Qt::Key_H, Qt::ControlModifier}, {Qt::Key_Backspace, Qt::ControlModifier}},
         [this] { return asks(OverlayConfirmation::deleteStatus); },
         {escape, escape}},
        {"discarding a status edit",
         false,
         {{Qt::Key_H, Qt::ControlModifier}, enter, {Qt::Key_Tab}, escape},
         [this] { return asks(OverlayConfirmation::discardHistory); },
         // Keep Editing, ask again, Discard Changes, then out of the History.
         {escape, escape, enter, escape}},
        {"discarding a Place edit",
         false,
         {{Qt::Key_P, Qt::ControlModifier},
          {Qt::Key_N, Qt::ControlModifier},
          {Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier},
          escape},
         [this] { return asks(OverlayConfirmation::discardPlace); },
         {escape, escape, enter, escape}},
    };
    for (const bool hidden : {false, true}) {
        for (const auto& test : cases) {
            const std::string name = std::string(test.name) + (hidden ? ", hidden and shown" : "");
            build({thread});
            if (!test.fromList) {
                session->navigationFlows().openThread(thread.id);
            }
            settle();
            press(test.into);
            ASSERT_TRUE(test.reached()) << name;
            if (hidden) {
                hideAndShow();
                ASSERT_TRUE(test.reached()) << name << ": the kept session keeps the tool";
            }
            press(test.out);
            EXPECT_FALSE(session->tool()) << name;
            EXPECT_FALSE(session->confirmation()) << name;
            EXPECT_TRUE(store->thread(thread.id)) << name;
            type(u"x"_s);
            EXPECT_EQ(session->composer().statusInput().text, u"x"_s) << name;
        }
    }
}

// The thread on screen is deleted (here from the store, as from Settings or by undoing its creation): a key
// that acts on it says it is gone in the card's banner, and Escape leads back to the list, whose search
// takes what is typed next.
TEST_F(OverlayEscapeTest, TheScreenOfAThreadThatIsGoneSaysSoAndEscapeLeadsBackToTheList) {
    build({thread});
    session->navigationFlows().openThread(thread.id);
    settle();
    deleteFromStore(thread.id);
    settle();
    for (const Keystroke& key :
         {Keystroke{Qt::Key_R, Qt::ControlModifier}, Keystroke{Qt::Key_T, Qt::ControlModifier}, enter}) {
        session->status().setError(std::nullopt);
        press(key);
        EXPECT_EQ(session->error(), u"The thread no longer exists."_s) << key.key;
        EXPECT_FALSE(session->tool()) << key.key;
    }
    press(escape);
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_FALSE(session->error());
    type(u"x"_s);
    EXPECT_EQ(session->list().searchInput().text, u"x"_s);
}

// Holding Backspace to clear the search: X11 repeats the key as a release and a press of one moment each,
// which a busy window system passes on as fresh presses.
TEST_F(OverlayEscapeTest, HoldingBackspaceEmptiesTheSearchButOnlyAFreshPressCloses) {
    build({thread});
    type(u"ab"_s);
    const auto backspace = [](QEvent::Type type, quint64 timestamp) {
        QKeyEvent event(type, Qt::Key_Backspace, Qt::NoModifier);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(keyboardHolder(), &event);
        settle();
    };
    backspace(QEvent::KeyPress, 1000);
    for (const quint64 repeat : {1500, 1533, 1566, 1599}) {
        backspace(QEvent::KeyRelease, repeat);
        backspace(QEvent::KeyPress, repeat);
    }
    backspace(QEvent::KeyRelease, 1620);
    EXPECT_TRUE(session->list().searchInput().text.isEmpty());
    EXPECT_TRUE(dismissals.isEmpty()) << "the held key never closed the overlay";

    backspace(QEvent::KeyPress, 3000);
    EXPECT_EQ(dismissals, QList<bool>{true}) << "a fresh press on the empty search closes";
}

} // namespace
} // namespace vorla::testing
