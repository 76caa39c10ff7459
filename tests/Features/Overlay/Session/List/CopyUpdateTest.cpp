/*
 * Checks the plain text that a list of threads is turned into, and the command that puts this text
 * on the clipboard. The first tests hand threads straight to CopiedUpdate::text and need no
 * session. The fixture tests start a session over two threads and judge copyUpdate by what it
 * leaves behind: the pasteboard contents, the notice or error, and the sound cue. Failed writes
 * are staged through pasteboard.failingWrites, which has to be set before the copy.
 */
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/List/CopiedUpdate.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "support/CapturedLog.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Relies on makeThread putting an Update first in the timeline, since std::get throws for another
// kind of event. Rewriting that event changes the status without adding to the history.
WorkThread withStatus(const QString& title, const QString& status, ThreadTurn turn) {
    WorkThread thread = makeThread(title, turn, Date(0));
    ThreadEvent::Update& update = std::get<ThreadEvent::Update>(thread.timeline.first().value);
    update.text = status;
    return thread;
}

QList<ListedThread> listOf(const QList<WorkThread>& threads) {
    QList<ListedThread> matches;
    for (const WorkThread& thread : threads) {
        matches.append(ListedThread{thread, 0});
    }
    return matches;
}

// Drops the group heading and keeps the rest, later line breaks included: "My turn\n- Plan: One"
// becomes "- Plan: One".
QString entryOf(const WorkThread& thread) {
    return CopiedUpdate::text(listOf({thread})).section(u'\n', 1);
}

TEST(FormattedUpdateTest, GroupsByTurnWithBlankLinesBetweenAndNoFinalLineFeed) {
    const WorkThread report =
        withStatus(u"Quarterly report"_s, u"Draft sent.\nNumbers still missing."_s, ThreadTurn::mine);
    const WorkThread printer = withStatus(QString(), u"Call the printer"_s, ThreadTurn::theirs);
    const WorkThread move =
        resolvedThread(withStatus(u"Office move"_s, u"Done"_s, ThreadTurn::mine), Date(1));
    // The threads go in as resolved, theirs, mine and come out the other way round, so the order
    // of the groups does not depend on the order of the input.
    EXPECT_EQ(CopiedUpdate::text(listOf({move, printer, report})),
              u"My turn\n- Quarterly report: Draft sent.\n  Numbers still missing.\n\nWaiting\n- Call the "
              u"printer\n\nResolved\n- Office move: Done"_s);
    EXPECT_EQ(CopiedUpdate::text(listOf({printer})), u"Waiting\n- Call the printer"_s)
        << "empty groups are left out";
    EXPECT_EQ(CopiedUpdate::text(listOf({move})), u"Resolved\n- Office move: Done"_s);

    WorkThread statusless = makeThread(u"Idea"_s, ThreadTurn::theirs, Date(0));
    // Without events there is neither a status nor a turn to read. The entry is then the title
    // alone, under My turn even though the thread was made with theirs.
    statusless.timeline.clear();
    EXPECT_EQ(CopiedUpdate::text(listOf({statusless})), u"My turn\n- Idea"_s);
}

TEST(FormattedUpdateTest, WritesEachEntryOnIndentedLines) {
    // Long enough to be cut when it stands in for a missing title: 79 characters and an ellipsis,
    // 80 in all. The shortened form no longer equals the status, so the full status follows it.
    const QString longStatus = QString(85, u'x');
    // A title that equals the status once runs of whitespace are evened out is not repeated, and
    // the status keeps its own line break. A difference in case is enough to print both.
    const struct {
        QString title;
        QString status;
        QString entry;
    } cases[] = {
        {u"Plan"_s, u"One\n\nTwo"_s, u"- Plan: One\n  \n  Two"_s},
        {u"Plan"_s, u"a\r\nb\rc\u2028d"_s, u"- Plan: a\n  b\n  c\n  d"_s},
        {u" Plan \n"_s, u"\n  Status  \n"_s, u"- Plan: Status"_s},
        {u"Call  the\nprinter"_s, u"Call the\nprinter"_s, u"- Call the\n  printer"_s},
        {u"call the printer"_s, u"Call the printer"_s, u"- call the printer: Call the printer"_s},
        {QString(), u"Short note"_s, u"- Short note"_s},
        {QString(), longStatus, u"- "_s + QString(79, u'x') + u"…: "_s + longStatus},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(entryOf(withStatus(testCase.title, testCase.status, ThreadTurn::mine)), testCase.entry)
            << testCase.title.toStdString() << " | " << testCase.status.toStdString();
    }
}

class CopyUpdateTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        mine = makeThread(u"Mine"_s, ThreadTurn::mine, now.addingSeconds(-60));
        waiting = makeThread(u"Waiting on them"_s, ThreadTurn::theirs, now.addingSeconds(-60));
        start({mine, waiting});
    }

    WorkThread mine;
    WorkThread waiting;
};

TEST_F(CopyUpdateTest, CopiesTheListAndCountsItsThreads) {
    session->list().copyUpdate();
    EXPECT_EQ(pasteboard.contents, CopiedUpdate::text(session->list().matches().toList()));
    EXPECT_EQ(session->notice()->text, u"Copied 2 threads."_s);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::updateCopied});

    // The search leaves one thread listed, so the text and the singular notice follow what is
    // listed and not what is stored.
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"them"_s));
    session->list().copyUpdate();
    EXPECT_EQ(pasteboard.contents, u"Waiting\n- Waiting on them: Status of Waiting on them"_s);
    EXPECT_EQ(session->notice()->text, u"Copied 1 thread."_s);
}

TEST_F(CopyUpdateTest, CopiesNothingFromAnEmptyListOrAThreadsScreen) {
    pasteboard.contents = u"kept"_s;
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"nothing matches this"_s));
    session->list().copyUpdate();
    // The search is emptied first, so the second copy is refused because a thread is open and not
    // because nothing matches.
    session->list().setSearchInput({});
    session->navigationFlows().openThread(mine.id);
    session->list().copyUpdate();
    EXPECT_EQ(pasteboard.writes, 0);
    EXPECT_EQ(pasteboard.contents, u"kept"_s);
    EXPECT_FALSE(session->notice());
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(CopyUpdateTest, AFailedCopyPutsTheUsersClipboardBack) {
    pasteboard.contents = u"what the user had copied"_s;
    // The copy itself fails, and the write that restores the earlier contents succeeds.
    pasteboard.failingWrites = 1;
    session->list().copyUpdate();
    EXPECT_EQ(session->error(), u"The update could not be copied. Try again."_s);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::error});
    EXPECT_FALSE(session->notice());
    EXPECT_EQ(pasteboard.contents, u"what the user had copied"_s);
}

TEST_F(CopyUpdateTest, AClipboardThatCannotBePutBackIsLoggedWithoutItsText) {
    pasteboard.contents = u"what the user had copied"_s;
    // The second failure hits the attempt to restore the clipboard, which leaves a log warning as
    // its trace besides the error.
    pasteboard.failingWrites = 2;
    const CapturedLog log;
    session->list().copyUpdate();
    EXPECT_EQ(session->error(), u"The update could not be copied. Try again."_s);
    const QStringList warnings = log.warnings("vorla.clipboard");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_FALSE(warnings.first().contains(u"what the user had copied"_s));
}

} // namespace
} // namespace vorla::testing
