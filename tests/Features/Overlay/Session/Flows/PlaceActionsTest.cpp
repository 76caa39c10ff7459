/*
 * Exercises what can be done with a single Place of a thread: copy it, activate it, fetch its page
 * title and focus its row. Activating branches on the Place: a link to a thread is followed, a
 * value with a URL is opened, and other text is copied. The fixture swaps in a session whose URL
 * opener and title fetcher only record their calls, so a test decides whether opening succeeds and
 * when a fetch is answered.
 */
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Threads/ThreadLink.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Makes a Place without a label or an icon, so that only its value and target decide what happens
// to it. The fixed date keeps it independent of the clock.
ThreadReference valued(const QString& value, const std::optional<QUuid>& target = std::nullopt) {
    return ThreadReference(QUuid::createUuid(), QString(), value, std::nullopt, target, Date(0));
}

// A thread with a note, a web link and a link to a second thread; the page-title fetcher and the URL opener
// are recorded.
class OverlaySessionPlaceActionsTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        other = makeThread(u"Other"_s, ThreadTurn::mine, now.addingSeconds(-100));
        note = valued(u"ABC-123"_s);
        web = valued(u"https://example.com/page"_s);
        link = valued(u"Other"_s, other.id);
        thread = makeThread(u"Thread"_s, ThreadTurn::mine, now.addingSeconds(-200), {note, web, link});
        // This fills the store and builds a plain session, which is then replaced by one with the
        // recording services. The thread has to be opened after that, on the session the tests
        // use.
        start({thread, other});
        OverlaySessionServices recording = services(titles);
        recording.openURL = [this](const QUrl& url) {
            opened.append(url);
            // Read at the time of the call, so a test can turn later openings into failures by
            // setting opens to false.
            return opens;
        };
        session = std::make_unique<OverlaySession>(std::move(recording));
        session->navigationFlows().openThread(thread.id);
    }

    // The lambda reaches requested and pending only when a title is fetched, by which time these
    // later members have been constructed.
    PlacePageTitles titles{std::nullopt, [this](const QUrl& url, PageTitleHandler handler) {
                               requested.append(url);
                               // The handler is stored instead of called, which keeps the fetch
                               // running until a test answers it.
                               pending.append(std::move(handler));
                               return Cancellable();
                           }};
    QList<QUrl> requested;
    QList<PageTitleHandler> pending;
    QList<QUrl> opened;
    bool opens = true;
    WorkThread other;
    WorkThread thread;
    ThreadReference note;
    ThreadReference web;
    ThreadReference link;
};

TEST_F(OverlaySessionPlaceActionsTest, CopiesAValueOrAThreadLink) {
    session->placesFlows().copyPlaceValue(note);
    EXPECT_EQ(pasteboard.contents, u"ABC-123"_s);
    EXPECT_EQ(session->notice()->text, u"Value copied."_s);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::updateCopied});

    // A link to a thread copies the link text of its target, not its own value "Other".
    session->placesFlows().copyPlaceValue(link);
    EXPECT_EQ(pasteboard.contents, ThreadLink::text(other.id));
    EXPECT_EQ(session->notice()->text, u"Thread copied"_s);

    // Counting from zero here shows that the next calls never touch the clipboard, which its
    // contents alone could not tell.
    pasteboard.writes = 0;
    session->placesFlows().copyPlaceValue(makePlace(u"Label only"_s));
    // The new draft leaves the note out, so the note counts as removed although the saved thread
    // still has it.
    draftPlaces({web, link});
    session->placesFlows().copyPlaceValue(note);
    session->placesFlows().activatePlace(note);
    EXPECT_EQ(pasteboard.writes, 0) << "a Place without value and a removed Place are left alone";

    // Once the target is gone there is no thread to link to, and the copy is skipped without a
    // write.
    deleteFromStore(other.id);
    session->placesFlows().copyPlaceValue(link);
    EXPECT_EQ(pasteboard.writes, 0);
}

TEST_F(OverlaySessionPlaceActionsTest, AFailedValueCopyKeepsTheClipboard) {
    pasteboard.contents = u"earlier"_s;
    // Makes the next write fail. The user gets an error with its sound, and the earlier clipboard
    // text must survive.
    pasteboard.failingWrites = 1;
    session->placesFlows().copyPlaceValue(note);
    EXPECT_EQ(session->error(), u"The value could not be copied. Try again."_s);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::error});
    EXPECT_EQ(pasteboard.contents, u"earlier"_s);
}

TEST_F(OverlaySessionPlaceActionsTest, ActivatingOpensFollowsOrCopies) {
    session->placesFlows().activatePlace(web);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://example.com/page"_s)});
    EXPECT_EQ(dismissals, QList<bool>{false});

    // The overlay is dismissed only after a successful opening, so the count stays at 1 and the
    // error remains visible.
    opens = false;
    session->placesFlows().activatePlace(web);
    EXPECT_EQ(session->error(), u"No app could open this URL: https://example.com/page"_s);
    EXPECT_EQ(dismissals.size(), 1);
    EXPECT_TRUE(sounds.isEmpty());

    session->placesFlows().activatePlace(note);
    EXPECT_EQ(pasteboard.contents, u"ABC-123"_s);

    session->placesFlows().activatePlace(link);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(other.id));
    EXPECT_EQ(session->navigation().threadVisits().size(), 1);
}

TEST_F(OverlaySessionPlaceActionsTest, AnErrorQuotesAHugeURLInOneLine) {
    opens = false;
    const QString huge = u"https://example.com/"_s + QString(1'000'000, u'a') + u"/end"_s;
    session->places().openPlaceURL(QUrl(huge));
    EXPECT_EQ(session->error(), u"No app could open this URL: "_s + huge.first(20) + u'…' + huge.last(19));
}

TEST_F(OverlaySessionPlaceActionsTest, AValueThatIsNoSafeLinkIsNeverOpened) {
    // Such a value has no URL, so activating it treats it as text: it is copied, never handed to a program.
    const ThreadReference script = valued(u"javascript://alert(1)"_s);
    // The script has to be in the draft, because a Place outside it is ignored and the test would
    // then pass for the wrong reason.
    draftPlaces({note, web, link, script});
    session->placesFlows().activatePlace(script);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(pasteboard.contents, u"javascript://alert(1)"_s);
    EXPECT_FALSE(session->error());
}

TEST_F(OverlaySessionPlaceActionsTest, FetchesTitlesOnlyForLinksNewToTheDraft) {
    draftPlaces({link, web, note});
    draftPlaces({link, web});
    draftPlaces({link, web, valued(u"Just a note"_s)});
    EXPECT_TRUE(requested.isEmpty()) << "reordering, removing and notes fetch nothing";

    // Only this address was absent from the draft before, so it is the single request although web
    // is in the list as well.
    draftPlaces({link, web, valued(u"https://example.com/new"_s)});
    EXPECT_EQ(requested, QList<QUrl>{QUrl(u"https://example.com/new"_s)});
}

TEST_F(OverlaySessionPlaceActionsTest, ReportsAFetchedPageTitle) {
    const struct {
        PageTitleResult result;
        QString notice;
    } cases[] = {
        {std::optional(u"Example"_s), u"Page title fetched."_s},
        {std::optional<QString>(), u"No page title available."_s},
        {std::unexpected(PageTitleError{u"offline"_s}), u"Could not fetch the page title."_s},
    };
    for (const auto& testCase : cases) {
        // The number of earlier requests gives each round its own address, 0 to 2, so no round
        // meets a title fetched before.
        const QUrl url(u"https://example.com/%1"_s.arg(requested.size()));
        session->places().fetchPlacePageTitle(url);
        EXPECT_EQ(session->notice()->text, u"Fetching page title…"_s);
        ASSERT_FALSE(pending.isEmpty());
        // Answers the fetch that this round started. The check above matters because takeLast
        // needs a list that is not empty.
        pending.takeLast()(testCase.result);
        EXPECT_EQ(session->notice()->text, testCase.notice);
    }
    EXPECT_EQ(titles.title(QUrl(u"https://example.com/0"_s)), u"Example"_s);
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_FALSE(session->error());
}

TEST_F(OverlaySessionPlaceActionsTest, FocusesThePreferredPlaceWhileTheDraftHasIt) {
    EXPECT_EQ(session->places().placesFocus(), OverlayField::placeRow(note.id));
    // Saving a Place without changing it is enough to make it the preferred one.
    session->placesFlows().showPlaceEditor(link);
    ASSERT_TRUE(session->placesFlows().savePlace());
    ASSERT_EQ(session->places().preferredPlaceID(), link.id);
    EXPECT_EQ(session->places().placesFocus(), OverlayField::placeRow(link.id));
    // Now the preferred link is missing from the draft, so the focus falls back to the first row
    // shown.
    draftPlaces({web});
    EXPECT_EQ(session->places().placesFocus(), OverlayField::placeRow(note.id))
        << "the removed note still shows first";

    // A new thread has no Places, so there is no row to focus.
    session->navigationFlows().createThread();
    EXPECT_FALSE(session->places().placesFocus());
}

} // namespace
} // namespace vorla::testing
