/*
 * Checks how one thread refers to another: copying a link, pasting it as a Place, recognising it
 * in the Place editor, naming it, following it and returning. The fixture chains Alpha to Beta to
 * Gamma, and the tests drive the flow objects of one session, then read its screen, composer
 * draft, notice, error and recorded sounds. Store changes made halfway through a test show how the
 * session copes with threads that are renamed, resolved or deleted meanwhile. Expectations on
 * sounds and notices build up within a test, so the order of the steps matters.
 */
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Flows/TagFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Threads/ThreadLink.h"

#include <QFile>
#include <QTemporaryDir>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Builds a Place that points at the target through its id. The value is stored text and may differ
// from the target's title, which the naming test relies on. A fresh id on each call means that two
// links to the same thread share nothing but the target.
ThreadReference linkTo(const WorkThread& target, const QString& value = QString(),
                       const QString& label = {}) {
    return ThreadReference(QUuid::createUuid(), label, value, std::nullopt, target.id, Date(0));
}

// Three threads; Alpha links Beta in its saved Places, Beta links Gamma.
class OverlaySessionLinksTest : public OverlaySessionTest {
protected:
    // Gamma has to exist before Beta and Beta before Alpha, because each link stores the id of a
    // thread that is already made. The members keep these first copies, so later changes in the
    // store do not show in them.
    void SetUp() override {
        gamma = makeThread(u"Gamma"_s, ThreadTurn::mine, now.addingSeconds(-100));
        beta = makeThread(u"Beta"_s, ThreadTurn::mine, now.addingSeconds(-200), {linkTo(gamma, u"Gamma"_s)});
        alpha = makeThread(u"Alpha"_s, ThreadTurn::mine, now.addingSeconds(-300), {linkTo(beta, u"Beta"_s)});
        start({alpha, beta, gamma});
    }

    QList<ThreadReference> draft() const { return session->places().draftPlaces(); }
    // Opens the Place editor as the session's tool. Passing nullopt starts a new Place, and
    // passing a Place edits that one. Tests then reach the draft through places().placeEditor().
    void editPlace(const std::optional<ThreadReference>& place) {
        session->setTool(OverlaySession::Tool::placeEditor(std::make_shared<PlaceEditorDraft>(place)));
    }

    WorkThread alpha;
    WorkThread beta;
    WorkThread gamma;
};

// Without an id, copyThread takes the thread from the screen: the selected row on the list, the
// open thread on a detail screen. It returns false when neither gives a stored thread.
TEST_F(OverlaySessionLinksTest, CopiesTheCurrentThreadAsALink) {
    session->list().select(beta.id);
    ASSERT_TRUE(session->navigationFlows().copyThread(std::nullopt));
    EXPECT_EQ(pasteboard.contents, u"vorla://thread/"_s + beta.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(ThreadLink::targetID(*pasteboard.contents), beta.id);
    EXPECT_EQ(session->notice()->text, u"Thread copied"_s);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::updateCopied});

    // Beta was the list selection, so getting Gamma here proves that the open thread counts and
    // not the earlier selection.
    session->navigationFlows().openThread(gamma.id);
    ASSERT_TRUE(session->navigationFlows().copyThread(std::nullopt));
    EXPECT_EQ(ThreadLink::targetID(*pasteboard.contents), gamma.id);

    // Gamma's screen is still open although the thread has left the store, so there is nothing to
    // link to.
    deleteFromStore(gamma.id);
    EXPECT_FALSE(session->navigationFlows().copyThread(std::nullopt));
    session->navigationFlows().createThread();
    // The counter starts again here so that the last check covers just the attempt on the create
    // screen, where no thread has been saved yet.
    pasteboard.writes = 0;
    EXPECT_FALSE(session->navigationFlows().copyThread(std::nullopt));
    EXPECT_EQ(pasteboard.writes, 0);
}

// A copy that fails must not cost the user what was on the clipboard. The earlier text is there
// afterwards, and the failure shows up as an error with its sound and not as a notice.
TEST_F(OverlaySessionLinksTest, AFailedCopyRestoresTheClipboard) {
    pasteboard.contents = u"mine"_s;
    pasteboard.failingWrites = 1;
    EXPECT_FALSE(session->navigationFlows().copyThread(alpha.id));
    EXPECT_EQ(session->error(), u"The thread could not be copied. Try again."_s);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::error});
    EXPECT_EQ(pasteboard.contents, u"mine"_s);
}

TEST_F(OverlaySessionLinksTest, PastingALinkOnTheListStartsANewThreadWithIt) {
    // The id is in lower case here, while copying writes it in upper case, and there is a blank
    // before the link and a line break after it. All of this must still be read as a link to Beta.
    ASSERT_TRUE(session->placesFlows().pasteThreadLink(
        u" vorla://thread/"_s + beta.id.toString(QUuid::WithoutBraces) + u"\n"_s, now));
    EXPECT_EQ(session->screen(), OverlayScreen::create());
    ASSERT_EQ(draft().size(), 1);
    const ThreadReference place = draft().first();
    EXPECT_EQ(place.targetThreadID, beta.id);
    // The value takes the target's title at the time of pasting, which leaves a readable name if
    // the thread is deleted later. The label stays empty so that the Place goes on showing the
    // thread's current title.
    EXPECT_EQ(place.value, u"Beta"_s);
    EXPECT_TRUE(place.label.isEmpty());
    EXPECT_EQ(place.addedAt, now);
    EXPECT_EQ(session->places().preferredPlaceID(), place.id);
    EXPECT_EQ(session->notice()->text, u"Thread linked"_s);
    EXPECT_TRUE(session->notice()->offersDraftUndo);
    // The paste is a named step in the composer's draft history, which is what the undo offer in
    // the notice refers to.
    EXPECT_EQ(session->composer().draftHistory().steps(UndoDirection::undo).last().actionName,
              u"Link Thread"_s);
    EXPECT_EQ(session->places().pasteRevision(), 1);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::placesImported});

    // True means that the text was handled as a link, not that a Place was added. A duplicate is
    // therefore consumed too: the draft stays at one Place and the reason appears as a notice.
    EXPECT_TRUE(session->placesFlows().pasteThreadLink(ThreadLink::text(beta.id), now));
    EXPECT_EQ(session->notice()->text, u"This thread is already in Places."_s);
    EXPECT_FALSE(session->error());
    EXPECT_EQ(draft().size(), 1);
    EXPECT_EQ(sounds.last(), SoundCue::error);
}

// The same refusal is reported in two ways. With no tool open it is a notice; with the Places tool
// open it is an error. Both times the paste counts as handled and the error sound plays.
TEST_F(OverlaySessionLinksTest, ALinkToTheOpenThreadIsRefusedWhereTheUserLooks) {
    session->navigationFlows().openThread(gamma.id);
    EXPECT_TRUE(session->placesFlows().pasteThreadLink(ThreadLink::text(gamma.id), now));
    EXPECT_EQ(session->notice()->text, u"A thread cannot link to itself."_s);
    EXPECT_FALSE(session->error());

    // The first notice has to go before the second paste, or the check for no notice below could
    // not tell an old one from a new one.
    session->status().dismissNotice(session->notice()->id);
    session->setTool(OverlaySession::Tool::places());
    EXPECT_TRUE(session->placesFlows().pasteThreadLink(ThreadLink::text(gamma.id), now));
    EXPECT_EQ(session->error(), u"A thread cannot link to itself."_s);
    EXPECT_FALSE(session->notice());
    EXPECT_EQ(sounds, (QList<SoundCue>{SoundCue::error, SoundCue::error}));
    // Refused links must not start a Places draft, as that would leave the thread with unsaved
    // changes the user never made.
    EXPECT_FALSE(session->places().placesDraft());

    session->status().setError(std::nullopt);
    EXPECT_TRUE(session->placesFlows().pasteThreadLink(ThreadLink::text(alpha.id), now));
    EXPECT_EQ(draft().last().targetThreadID, alpha.id);
    EXPECT_EQ(session->places().pasteRevision(), 0) << "the Places tool shows the new Place itself";
}

// A false result tells the caller that the text was not taken as a link. That is the answer while
// one of these four tools is open, and also for text that is no thread link.
TEST_F(OverlaySessionLinksTest, OtherToolsAndOtherTextsLeaveThePasteAlone) {
    session->navigationFlows().openThread(gamma.id);
    for (const auto& tool : {OverlaySession::Tool::history(), OverlaySession::Tool::reminder(),
                             OverlaySession::Tool::snooze(), OverlaySession::Tool::tags()}) {
        session->setTool(tool);
        EXPECT_FALSE(session->placesFlows().pasteThreadLink(ThreadLink::text(alpha.id), now));
    }
    // Closing the last tool matters: with it open, the web address would be turned down because of
    // the tool and the check would say nothing about the text.
    session->setTool(std::nullopt);
    EXPECT_FALSE(session->placesFlows().pasteThreadLink(u"https://example.com"_s, now));
    EXPECT_FALSE(session->places().placesDraft());
    EXPECT_TRUE(sounds.isEmpty());

    resolveInStore(gamma.id);
    EXPECT_TRUE(session->placesFlows().pasteThreadLink(ThreadLink::text(alpha.id), now))
        << "consumed, but not composable";
    EXPECT_FALSE(session->places().placesDraft());
}

// Recognition turns the typed link into a thread Place inside the same draft: the target is set,
// the value becomes the thread's title and the chosen icon is dropped. The label is the user's own
// wording and stays.
TEST_F(OverlaySessionLinksTest, ThePlaceEditorRecognisesALinkTypedAsItsValue) {
    session->navigationFlows().openThread(gamma.id);
    editPlace(std::nullopt);
    PlaceEditorDraft* editor = session->places().placeEditor();
    ASSERT_TRUE(editor);
    editor->setLabel(u"Parent"_s);
    editor->setIcon(PlaceIcon::code);
    editor->setValue(ThreadLink::text(alpha.id));
    ASSERT_TRUE(session->places().recognizeThreadInPlaceEditor());
    EXPECT_EQ(editor->targetThreadID(), alpha.id);
    EXPECT_EQ(editor->value(), u"Alpha"_s);
    EXPECT_FALSE(editor->icon());
    EXPECT_EQ(editor->label(), u"Parent"_s);
    EXPECT_FALSE(session->places().recognizeThreadInPlaceEditor()) << "a thread Place is not checked again";
    EXPECT_TRUE(sounds.isEmpty());
}

// Beta's saved Places already hold a link to Gamma. The result is true because the text was a
// thread link, even though the draft gets no target and an error explains why.
TEST_F(OverlaySessionLinksTest, ThePlaceEditorRefusesALinkTheDraftAlreadyHas) {
    session->navigationFlows().openThread(beta.id);
    editPlace(std::nullopt);
    session->places().placeEditor()->setValue(ThreadLink::text(gamma.id));
    EXPECT_TRUE(session->places().recognizeThreadInPlaceEditor());
    EXPECT_EQ(session->error(), u"This thread is already in Places."_s);
    EXPECT_FALSE(session->places().placeEditor()->targetThreadID());

    // The Place being edited is no duplicate of itself.
    session->placesFlows().closePlaceEditor();
    // This copy keeps the id of Beta's link to Gamma but loses its target. With the target left
    // in, recognition would return false at once, as it does for a Place that is already a thread
    // link.
    ThreadReference edited = beta.references.first();
    edited.targetThreadID.reset();
    editPlace(edited);
    session->places().placeEditor()->setValue(ThreadLink::text(gamma.id));
    EXPECT_TRUE(session->places().recognizeThreadInPlaceEditor());
    EXPECT_EQ(session->places().placeEditor()->targetThreadID(), gamma.id);
    EXPECT_FALSE(session->error());

    session->placesFlows().closePlaceEditor();
    editPlace(std::nullopt);
    // A well-formed link with a random id stands for a thread the store does not hold.
    session->places().placeEditor()->setValue(ThreadLink::text(QUuid::createUuid()));
    EXPECT_TRUE(session->places().recognizeThreadInPlaceEditor());
    EXPECT_EQ(session->error(), u"This thread is no longer available."_s);
    EXPECT_TRUE(sounds.isEmpty());
}

// A title is chosen in order: the label, then the current title of the linked thread or the known
// title of the web page, then the stored value. A link to a deleted thread without a stored value
// gets a fixed text.
TEST_F(OverlaySessionLinksTest, NamesPlacesByLabelLinkedTitleOrStoredValue) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"page-titles.json"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"https://example.com/a": "Example page"})");
    // Closing writes out the buffered text, so the titles are in the file before its path is
    // handed on.
    file.close();
    PlacePageTitles titles(path, {});
    // A second session with its own page titles. It reads the same store as the fixture, which is
    // why deleting Beta below changes the names it gives.
    const OverlaySession named(services(titles));

    const ThreadReference web(QUuid::createUuid(), QString(), u"https://example.com/a"_s, {}, {}, Date(0));
    const ThreadReference other(QUuid::createUuid(), QString(), u"https://example.com/b"_s, {}, {}, Date(0));
    EXPECT_EQ(named.places().placeTitle(web), u"Example page"_s);
    EXPECT_EQ(named.places().placeTitle(other), u"https://example.com/b"_s);
    EXPECT_EQ(named.places().placeTitle(linkTo(beta, u"Old name"_s)), u"Beta"_s);
    EXPECT_EQ(named.places().placeTitle(linkTo(beta, u"Old name"_s, u"Labelled"_s)), u"Labelled"_s);

    // With Beta gone, its title can no longer be looked up. The stored value "Old name" steps in,
    // and a link made without a value has nothing left to show. A web Place has no target and so
    // cannot become unavailable.
    deleteFromStore(beta.id);
    EXPECT_EQ(named.places().placeTitle(linkTo(beta, u"Old name"_s)), u"Old name"_s);
    EXPECT_EQ(named.places().placeTitle(linkTo(beta)), u"Thread unavailable"_s);
    EXPECT_TRUE(named.places().isThreadLinkUnavailable(linkTo(beta)));
    EXPECT_FALSE(named.places().isThreadLinkUnavailable(linkTo(gamma)));
    EXPECT_FALSE(named.places().isThreadLinkUnavailable(web));
}

// Following a link sets the source thread's whole unsaved state aside: title, status, turn,
// Places, undo steps and open tool. Returning brings it back, but not the error that was showing.
TEST_F(OverlaySessionLinksTest, FollowingALinkAndReturningRestoresTheSourceScreen) {
    session->navigationFlows().openThread(alpha.id);
    // The range {2, 3} is not at the end of the text, so a restore that merely put the caret at
    // the end would be noticed.
    session->composer().setTitleInput({u"Alpha edited"_s, {2, 3}});
    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Half a status"_s));
    session->composer().setTurn(ThreadTurn::theirs);
    // Alpha's saved link plus the new Place make two, added as one undo step. The counts of 2 and
    // 1 after the return come from here.
    session->placesFlows().updatePlacesDraft(alpha.references + QList{makePlace(u"New"_s)}, u"Add Place"_s);
    session->setTool(OverlaySession::Tool::places());
    session->status().setError(u"old error"_s);
    const ThreadReference followed = alpha.references.first();

    session->navigationFlows().followPlace(followed);
    ASSERT_EQ(session->screen(), OverlayScreen::detail(beta.id));
    EXPECT_EQ(session->navigation().threadVisits().size(), 1);
    EXPECT_FALSE(session->tool());
    EXPECT_TRUE(session->composer().statusInput().text.isEmpty());
    EXPECT_TRUE(session->composer().draftHistory().steps(UndoDirection::undo).isEmpty());
    // Beta gets a status draft and a notice of its own, to show that neither of them reaches Alpha
    // on the return.
    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Beta's own draft"_s));
    ASSERT_TRUE(session->navigationFlows().copyThread(std::nullopt));
    ASSERT_TRUE(session->notice());

    ASSERT_TRUE(session->navigationFlows().returnToSourceThread());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(alpha.id));
    EXPECT_EQ(session->composer().titleInput(), (OverlayTextInput{u"Alpha edited"_s, {2, 3}}));
    EXPECT_EQ(session->composer().statusInput().text, u"Half a status"_s);
    EXPECT_EQ(session->composer().turn(), ThreadTurn::theirs);
    EXPECT_EQ(draft().size(), 2);
    EXPECT_EQ(session->composer().draftHistory().steps(UndoDirection::undo).size(), 1);
    EXPECT_TRUE(session->isShowing(OverlayTool::Panel::places));
    // The Places tool opens again with the focus on the followed row, so the user carries on where
    // they left.
    EXPECT_EQ(session->places().preferredPlaceID(), followed.id);
    EXPECT_EQ(session->places().placesFocus(), OverlayField::placeRow(followed.id));
    EXPECT_FALSE(session->error());
    EXPECT_FALSE(session->notice());
    EXPECT_TRUE(session->navigation().threadVisits().isEmpty());
    EXPECT_FALSE(session->navigationFlows().returnToSourceThread());
}

// Visits form a stack, with the latest source on top. Alpha to Beta to Gamma leaves Alpha and Beta
// on it, and returning yields Beta first, then Alpha.
TEST_F(OverlaySessionLinksTest, VisitsNestAndReturnOneByOne) {
    session->navigationFlows().openThread(alpha.id);
    session->navigationFlows().followPlace(alpha.references.first());
    session->navigationFlows().followPlace(beta.references.first());
    ASSERT_EQ(session->screen(), OverlayScreen::detail(gamma.id));
    ASSERT_TRUE(session->navigationFlows().returnToSourceThread());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(beta.id));
    ASSERT_TRUE(session->navigationFlows().returnToSourceThread());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(alpha.id));

    // A link back to where the user came from is simply one more visit.
    session->navigationFlows().followPlace(alpha.references.first());
    session->navigationFlows().followPlace(linkTo(alpha));
    EXPECT_EQ(session->navigation().threadVisits().size(), 2);
    // Going back takes the same way as returnToSourceThread while there are visits, instead of
    // leaving for the list.
    session->navigationFlows().goBack();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(beta.id));
    session->navigationFlows().goBack();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(alpha.id));
}

// A link to the open thread and a Place without a target are ignored without a word. A link to a
// deleted thread gives an error, yet it records no visit and the screen stays.
TEST_F(OverlaySessionLinksTest, LinksThatLeadNowhereChangeNothing) {
    session->navigationFlows().openThread(beta.id);
    session->navigationFlows().followPlace(linkTo(beta));
    session->navigationFlows().followPlace(makePlace(u"Plain"_s));
    EXPECT_TRUE(session->navigation().threadVisits().isEmpty());
    EXPECT_FALSE(session->error());

    deleteFromStore(gamma.id);
    session->navigationFlows().followPlace(beta.references.first());
    EXPECT_EQ(session->error(), u"This thread is no longer available. You can remove its place."_s);
    EXPECT_TRUE(session->navigation().threadVisits().isEmpty());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(beta.id));
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(OverlaySessionLinksTest, AReturnSkipsDeletedSourcesAndRefreshesAnUneditedTitle) {
    session->navigationFlows().openThread(alpha.id);
    session->navigationFlows().followPlace(alpha.references.first());
    // Alpha is the one source on the stack. Once it is deleted, the return finds no thread to go
    // to, drops the visit and reports false.
    deleteFromStore(alpha.id);
    EXPECT_FALSE(session->navigationFlows().returnToSourceThread());
    EXPECT_TRUE(session->navigation().threadVisits().isEmpty());

    session->navigationFlows().openThread(beta.id);
    session->navigationFlows().followPlace(beta.references.first());
    // The rename happens while Gamma is open. The title set aside for Beta was not edited, so the
    // return shows the stored title and not the outdated one.
    ASSERT_TRUE(store->rename(beta.id, u"Beta renamed"_s));
    ASSERT_TRUE(session->navigationFlows().returnToSourceThread());
    EXPECT_EQ(session->composer().titleInput(), OverlayTextInput::caretAtEnd(u"Beta renamed"_s));

    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Typed"_s));
    session->navigationFlows().followPlace(beta.references.first());
    ASSERT_TRUE(store->rename(beta.id, u"Beta again"_s));
    ASSERT_TRUE(session->navigationFlows().returnToSourceThread());
    EXPECT_EQ(session->composer().titleInput().text, u"Typed"_s) << "an edited title is never overwritten";
}

// The source of a visit can also be a thread that does not exist yet. Its draft has no stored copy
// to fall back on, so whatever the visit fails to keep would be lost.
TEST_F(OverlaySessionLinksTest, ANewThreadDraftSurvivesAFollowedLink) {
    session->navigationFlows().createThread();
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Fresh #idea"_s));
    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Started"_s));
    ASSERT_TRUE(session->tagFlows().toggleTag(u"work"_s));
    ASSERT_TRUE(session->placesFlows().pasteThreadLink(ThreadLink::text(gamma.id), now));
    // The followed Place exists in the draft alone, which shows that a link need not be saved
    // before it is followed.
    session->navigationFlows().followPlace(draft().first());
    ASSERT_EQ(session->screen(), OverlayScreen::detail(gamma.id));
    ASSERT_TRUE(session->navigationFlows().returnToSourceThread());
    EXPECT_EQ(session->screen(), OverlayScreen::create());
    EXPECT_EQ(session->composer().titleInput().text, u"Fresh #idea"_s);
    EXPECT_EQ(session->composer().statusInput().text, u"Started"_s);
    EXPECT_EQ(session->composer().draftTagNames(), QStringList{u"work"_s});
    EXPECT_EQ(draft().size(), 1);
}

} // namespace
} // namespace vorla::testing
