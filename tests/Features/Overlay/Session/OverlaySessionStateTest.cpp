/*
 * Checks the state a session holds across its parts (list, composer, Places, navigation and the
 * open tool) and which of it counts as unfinished work. The tests change a part directly or
 * through the flows, which act on several parts at once, and then ask queries such as
 * preventsAutomaticReset, hasStatusDraft and canCompose. Those answers also depend on the stored
 * thread, so deleting or resolving it changes them without any new input.
 */
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "OverlaySessionFixture.h"

#include <QSignalSpy>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

TEST_F(OverlaySessionTest, ANewSessionSelectsTheFirstMatchOrNothing) {
    start({});
    EXPECT_FALSE(session->list().selectedID());
    EXPECT_EQ(session->screen(), OverlayScreen::list());

    const WorkThread later = makeThread(QStringLiteral("Later"), ThreadTurn::mine, now.addingSeconds(-60));
    const WorkThread waiting =
        makeThread(QStringLiteral("Waiting"), ThreadTurn::theirs, now.addingSeconds(-900));
    // Turn comes before age, and the longest wait comes first within a turn. "Waiting" is oldest
    // at 900 seconds but is on the other side's turn, so "Older" at 600 is selected ahead of it
    // and of "Later" at 60.
    const WorkThread older = makeThread(QStringLiteral("Older"), ThreadTurn::mine, now.addingSeconds(-600));
    start({later, waiting, older});
    EXPECT_EQ(session->list().selectedID(), older.id);
}

TEST_F(OverlaySessionTest, SettersNotifyOnlyOnRealChangeUnlessTheTypeHasNoEquality) {
    start({});
    const QUuid id = QUuid::createUuid();
    // The spies are attached after start, so signals from setting up the session are not counted.
    QSignalSpy selected(&session->list(), &OverlayList::selectionChanged);
    QSignalSpy title(&session->composer(), &ThreadComposer::changed);
    QSignalSpy tool(session.get(), &OverlaySession::toolChanged);
    QSignalSpy visits(&session->navigation(), &ThreadNavigation::visitsChanged);

    session->list().select(id);
    session->list().select(id);
    EXPECT_EQ(selected.count(), 1);

    // The accented letter is one character here and a plain letter with a combining accent in the
    // next call. The strings differ in length, four units against five, but are canonically equal,
    // and the caret is the same.
    session->composer().setTitleInput({QStringLiteral("caf\u00e9"), {4, 0}});
    session->composer().setTitleInput({QStringLiteral("cafe\u0301"), {4, 0}});
    EXPECT_EQ(title.count(), 1) << "canonically equal texts are no change";
    session->composer().setTitleInput({QStringLiteral("cafe\u0301"), {2, 0}});
    EXPECT_EQ(title.count(), 2) << "a caret move alone is a change";

    // Tools cannot be compared, so setting none twice signals twice. createThread sets the tool as
    // well, which makes the third signal.
    session->setTool(std::nullopt);
    session->setTool(std::nullopt);
    session->navigationFlows().createThread();
    EXPECT_EQ(tool.count(), 3);
    EXPECT_EQ(visits.count(), 1);
}

TEST_F(OverlaySessionTest, UnfinishedWorkKeepsTheSession) {
    const WorkThread thread = makeThread(QStringLiteral("R\u00e9sum\u00e9 review"), ThreadTurn::mine, now);
    const WorkThread linked = makeThread(QStringLiteral("Linked"), ThreadTurn::mine, now);
    const WorkThread done = resolvedThread(makeThread(QStringLiteral("Done"), ThreadTurn::mine, now), now);
    start({thread, linked, done});
    session->navigationFlows().openThread(thread.id);
    EXPECT_FALSE(session->navigationFlows().preventsAutomaticReset());

    // Each row makes one change to a thread that has just been opened and says whether the session
    // must then be kept. Tools that only show something and the search text do not keep it.
    // Editors and the date tools do, even before anything is entered, and so does a status of one
    // space.
    const struct {
        const char* name;
        std::function<void(OverlaySession&)> change;
        bool prevents;
    } cases[] = {
        {"places tool", [](OverlaySession& s) { s.setTool(OverlayTool::places()); }, false},
        {"history tool", [](OverlaySession& s) { s.setTool(OverlayTool::history()); }, false},
        {"tags tool", [](OverlaySession& s) { s.setTool(OverlayTool::tags()); }, false},
        {"search text",
         [](OverlaySession& s) { s.list().setSearchInput(OverlayTextInput::caretAtEnd(u"x"_s)); }, false},
        {"place editor",
         [](OverlaySession& s) {
             // The draft is blank and untouched, so it is the open editor itself that keeps the
             // session.
             s.setTool(OverlayTool::placeEditor(std::make_shared<PlaceEditorDraft>(std::nullopt)));
         },
         true},
        {"history editor",
         [&thread](OverlaySession& s) {
             // Editing needs an existing update, so the thread's first timeline entry must be one
             // for the dereference to hold.
             s.setTool(OverlayTool::historyEditor(
                 std::make_shared<HistoryEditorDraft>(*thread.timeline.first().update())));
         },
         true},
        {"reminder tool", [](OverlaySession& s) { s.setTool(OverlayTool::reminder()); }, true},
        {"snooze tool", [](OverlaySession& s) { s.setTool(OverlayTool::snooze()); }, true},
        {"a single space",
         [](OverlaySession& s) { s.composer().setStatusInput(OverlayTextInput::caretAtEnd(u" "_s)); }, true},
        {"turn changed", [](OverlaySession& s) { s.composer().setTurn(ThreadTurn::theirs); }, true},
        {"reopening",
         [this, &done](OverlaySession& s) {
             // This row leaves the common thread for a resolved one, where resolveThread starts
             // reopening instead of resolving.
             s.navigationFlows().openThread(done.id);
             EXPECT_TRUE(s.composerFlows().resolveThread(now));
         },
         true},
        {"Places changed",
         [](OverlaySession& s) { s.placesFlows().updatePlacesDraft({makePlace(u"Doc"_s)}, u"Add Place"_s); },
         true},
        {"title case changed",
         [](OverlaySession& s) {
             // Differs from the saved title in its first letter only, which shows that the
             // comparison respects case.
             s.composer().setTitleInput(OverlayTextInput::caretAtEnd(u"r\u00e9sum\u00e9 review"_s));
         },
         true},
        {"title recomposed",
         [](OverlaySession& s) {
             // The saved title spelled with combining accents. It is canonically equal, so it is
             // no change and does not keep the session.
             s.composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Re\u0301sume\u0301 review"_s));
         },
         false},
        {"thread visit",
         [this, &linked](OverlaySession& s) {
             // The pasted link is appended to the draft, so last() is the Place to follow, and
             // following it leads on to the linked thread.
             s.placesFlows().pasteThreadLink(ThreadLink::text(linked.id), now);
             s.navigationFlows().followPlace(s.places().draftPlaces().last());
         },
         true},
    };
    for (const auto& testCase : cases) {
        // Opening the thread again has to drop what the previous row did: "title recomposed"
        // expects false directly after a row that expects true.
        session->navigationFlows().openThread(thread.id);
        testCase.change(*session);
        EXPECT_EQ(session->navigationFlows().preventsAutomaticReset(), testCase.prevents) << testCase.name;
    }

    // A new thread keeps the session although it has no status draft, so the two queries cannot
    // stand in for each other.
    session->navigationFlows().createThread();
    EXPECT_TRUE(session->navigationFlows().preventsAutomaticReset());
    EXPECT_FALSE(session->composerFlows().hasStatusDraft());
}

TEST_F(OverlaySessionTest, AThreadDeletedUnderItsScreenHoldsNoDraft) {
    const WorkThread thread = makeThread(QStringLiteral("Gone"), ThreadTurn::mine, now);
    start({thread});
    session->navigationFlows().openThread(thread.id);
    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(QStringLiteral("typed")));
    EXPECT_TRUE(session->composerFlows().hasStatusDraft());

    // The test does not clear the typed status. The loss of the stored thread alone is enough to
    // turn the queries below to false, since there is nothing left to save the text to.
    deleteFromStore(thread.id);
    EXPECT_FALSE(session->thread());
    EXPECT_FALSE(session->composerFlows().hasStatusDraft());
    EXPECT_FALSE(session->composer().canCompose());
    EXPECT_FALSE(session->navigationFlows().preventsAutomaticReset());
}

TEST_F(OverlaySessionTest, AResolvedThreadAcceptsAStatusOnlyWhileReopening) {
    const WorkThread done = resolvedThread(makeThread(QStringLiteral("Done"), ThreadTurn::mine, now), now);
    start({done});
    session->navigationFlows().openThread(done.id);
    EXPECT_FALSE(session->composer().canCompose());
    // On a resolved thread this call starts reopening. That counts as a status draft by itself,
    // before any text is typed.
    ASSERT_TRUE(session->composerFlows().resolveThread(now));
    EXPECT_TRUE(session->composer().canCompose());
    EXPECT_TRUE(session->composerFlows().hasStatusDraft());
}

TEST_F(OverlaySessionTest, ToolQueriesFollowTheOpenTool) {
    start({});
    // With no tool open, none of the panel and kind queries may match.
    EXPECT_FALSE(
        session->isShowing(OverlayTool::Panel::places) || session->isShowing(OverlayTool::Panel::history) ||
        session->isShowing(OverlayTool::Panel::dateEditor) || session->isToolOpen(OverlayTool::Kind::tags));
    session->setTool(OverlayTool::places());
    EXPECT_TRUE(session->isShowing(OverlayTool::Panel::places));
    EXPECT_EQ(session->places().placeEditor(), nullptr);
    // The tool shares this object instead of copying it, so the address can be compared at the
    // end. The Place editor belongs to the Places panel, so isShowing stays true for both tools
    // and only the kind tells them apart.
    const auto draft = std::make_shared<PlaceEditorDraft>(std::nullopt);
    session->setTool(OverlayTool::placeEditor(draft));
    EXPECT_TRUE(session->isShowing(OverlayTool::Panel::places));
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::placeEditor));
    EXPECT_EQ(session->places().placeEditor(), draft.get());
}

} // namespace
} // namespace vorla::testing
