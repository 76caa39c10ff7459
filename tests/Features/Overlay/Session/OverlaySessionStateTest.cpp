#include "Features/Overlay/Session/HistoryEditorDraft.h"
#include "Features/Overlay/Session/PlaceEditorDraft.h"
#include "OverlaySessionFixture.h"

#include <QSignalSpy>

using namespace vorla;
using namespace vorla::testing;
using namespace Qt::StringLiterals;

TEST_F(OverlaySessionTest, ANewSessionSelectsTheFirstMatchOrNothing) {
    start({});
    EXPECT_FALSE(session->selectedID());
    EXPECT_EQ(session->screen(), OverlayScreen::list());

    const WorkThread later = makeThread(QStringLiteral("Later"), ThreadTurn::mine, now.addingSeconds(-60));
    const WorkThread waiting =
        makeThread(QStringLiteral("Waiting"), ThreadTurn::theirs, now.addingSeconds(-900));
    const WorkThread older = makeThread(QStringLiteral("Older"), ThreadTurn::mine, now.addingSeconds(-600));
    start({later, waiting, older});
    EXPECT_EQ(session->selectedID(), older.id);
}

TEST_F(OverlaySessionTest, SettersNotifyOnlyOnRealChangeUnlessTheTypeHasNoEquality) {
    start({});
    const QUuid id = QUuid::createUuid();
    QSignalSpy selected(session.get(), &OverlaySession::selectedIDChanged);
    QSignalSpy title(session.get(), &OverlaySession::composerChanged);
    QSignalSpy tool(session.get(), &OverlaySession::toolChanged);
    QSignalSpy visits(session.get(), &OverlaySession::threadVisitsChanged);

    session->setSelectedID(id);
    session->setSelectedID(id);
    EXPECT_EQ(selected.count(), 1);

    session->setTitleInput({QStringLiteral("caf\u00e9"), {4, 0}});
    session->setTitleInput({QStringLiteral("cafe\u0301"), {4, 0}});
    EXPECT_EQ(title.count(), 1) << "canonically equal texts are no change";
    session->setTitleInput({QStringLiteral("cafe\u0301"), {2, 0}});
    EXPECT_EQ(title.count(), 2) << "a caret move alone is a change";

    session->setTool(std::nullopt);
    session->setTool(std::nullopt);
    session->create();
    EXPECT_EQ(tool.count(), 3);
    EXPECT_EQ(visits.count(), 1);
}

TEST_F(OverlaySessionTest, UnfinishedWorkKeepsTheSession) {
    const WorkThread thread = makeThread(QStringLiteral("R\u00e9sum\u00e9 review"), ThreadTurn::mine, now);
    const WorkThread linked = makeThread(QStringLiteral("Linked"), ThreadTurn::mine, now);
    const WorkThread done = resolvedThread(makeThread(QStringLiteral("Done"), ThreadTurn::mine, now), now);
    start({thread, linked, done});
    session->open(thread.id, false);
    EXPECT_FALSE(session->preventsAutomaticReset());

    const struct {
        const char* name;
        std::function<void(OverlaySession&)> change;
        bool prevents;
    } cases[] = {
        {"places tool", [](OverlaySession& s) { s.setTool(OverlayTool::places()); }, false},
        {"history tool", [](OverlaySession& s) { s.setTool(OverlayTool::history()); }, false},
        {"tags tool", [](OverlaySession& s) { s.setTool(OverlayTool::tags()); }, false},
        {"search text", [](OverlaySession& s) { s.setSearchInput(OverlayTextInput::caretAtEnd(u"x"_s)); },
         false},
        {"place editor",
         [](OverlaySession& s) {
             s.setTool(OverlayTool::placeEditor(std::make_shared<PlaceEditorDraft>(std::nullopt)));
         },
         true},
        {"history editor",
         [&thread](OverlaySession& s) {
             s.setTool(OverlayTool::historyEditor(
                 std::make_shared<HistoryEditorDraft>(*thread.timeline.first().update())));
         },
         true},
        {"reminder tool", [](OverlaySession& s) { s.setTool(OverlayTool::reminder()); }, true},
        {"snooze tool", [](OverlaySession& s) { s.setTool(OverlayTool::snooze()); }, true},
        {"a single space", [](OverlaySession& s) { s.setStatusInput(OverlayTextInput::caretAtEnd(u" "_s)); },
         true},
        {"turn changed", [](OverlaySession& s) { s.setTurn(ThreadTurn::theirs); }, true},
        {"reopening",
         [this, &done](OverlaySession& s) {
             s.open(done.id, false);
             s.resolve(now);
         },
         true},
        {"Places changed", [](OverlaySession& s) { s.setDraftReferences({makePlace(u"Doc"_s)}); }, true},
        {"title case changed",
         [](OverlaySession& s) {
             s.setTitleInput(OverlayTextInput::caretAtEnd(u"r\u00e9sum\u00e9 review"_s));
         },
         true},
        {"title recomposed",
         [](OverlaySession& s) {
             s.setTitleInput(OverlayTextInput::caretAtEnd(u"Re\u0301sume\u0301 review"_s));
         },
         false},
        {"thread visit",
         [this, &linked](OverlaySession& s) {
             s.pasteThreadLink(ThreadLink::text(linked.id), now);
             s.openLinkedThread(s.draftReferences().last());
         },
         true},
    };
    for (const auto& testCase : cases) {
        session->open(thread.id, false);
        testCase.change(*session);
        EXPECT_EQ(session->preventsAutomaticReset(), testCase.prevents) << testCase.name;
    }

    session->create();
    EXPECT_TRUE(session->preventsAutomaticReset());
    EXPECT_FALSE(session->hasStatusDraft());
}

TEST_F(OverlaySessionTest, AThreadDeletedUnderItsScreenHoldsNoDraft) {
    const WorkThread thread = makeThread(QStringLiteral("Gone"), ThreadTurn::mine, now);
    start({thread});
    session->open(thread.id, false);
    session->setStatusInput(OverlayTextInput::caretAtEnd(QStringLiteral("typed")));
    EXPECT_TRUE(session->hasStatusDraft());

    deleteFromStore(thread.id);
    EXPECT_FALSE(session->thread());
    EXPECT_FALSE(session->hasStatusDraft());
    EXPECT_FALSE(session->canCompose());
    EXPECT_FALSE(session->preventsAutomaticReset());
}

TEST_F(OverlaySessionTest, AResolvedThreadAcceptsAStatusOnlyWhileReopening) {
    const WorkThread done = resolvedThread(makeThread(QStringLiteral("Done"), ThreadTurn::mine, now), now);
    start({done});
    session->open(done.id, false);
    EXPECT_FALSE(session->canCompose());
    ASSERT_TRUE(session->resolve(now));
    EXPECT_TRUE(session->canCompose());
    EXPECT_TRUE(session->hasStatusDraft());
}

TEST_F(OverlaySessionTest, ToolQueriesFollowTheOpenTool) {
    start({});
    EXPECT_FALSE(session->isShowingPlaces() || session->isShowingHistory() || session->isEditingDate() ||
                 session->isPickingTags());
    session->setTool(OverlayTool::places());
    EXPECT_TRUE(session->isShowingPlaces());
    EXPECT_EQ(session->placeEditor(), nullptr);
    const auto draft = std::make_shared<PlaceEditorDraft>(std::nullopt);
    session->setTool(OverlayTool::placeEditor(draft));
    EXPECT_TRUE(session->isShowingPlaces());
    EXPECT_TRUE(session->isEditingPlace());
    EXPECT_EQ(session->placeEditor(), draft.get());
}
