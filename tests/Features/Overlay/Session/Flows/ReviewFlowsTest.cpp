/*
 * Checks where the list selection and the screen land once an opened thread has left the list. The
 * tests start a session, open a thread through the navigation flows, change the store behind the
 * session's back and then call finishReview. Opening records a review position, an index within a
 * section or among the matches of a query, and finishReview applies that index to the list as it
 * then stands, so opening must come before the change.
 */
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

class OverlaySessionReviewTest : public OverlaySessionTest {
protected:
    // The age is in seconds before now. A section lists its oldest thread first, so a larger age
    // means a higher place.
    WorkThread open(const QString& title, qint64 age) {
        return makeThread(title, ThreadTurn::mine, now.addingSeconds(-static_cast<double>(age)));
    }

    // Takes the thread up from the list, resolves it and moves on, as the resolve action does.
    void resolveOpened(const QUuid& id) {
        session->navigationFlows().openThread(id);
        resolveInStore(id);
        session->navigationFlows().finishReview(now);
    }
};

TEST_F(OverlaySessionReviewTest, ResolvingMovesToTheNextThreadThenToALaterSectionThenToTheLast) {
    const WorkThread a = open(u"A"_s, 300);
    const WorkThread b = open(u"B"_s, 200);
    const WorkThread c = open(u"C"_s, 100);
    const WorkThread w = makeThread(u"W"_s, ThreadTurn::theirs, now.addingSeconds(-50));
    start({a, b, c, w});

    resolveOpened(b.id);
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->list().selectedID(), c.id);

    // With B gone the section is A, C and C has index 1. Resolving C leaves one thread there, so
    // index 1 is past the end and W, in the waiting section, is next.
    resolveOpened(c.id);
    EXPECT_EQ(session->list().selectedID(), w.id)
        << "past the end of its section: the first of a later section";

    start({a, b, c});
    resolveOpened(b.id);
    resolveOpened(c.id);
    EXPECT_EQ(session->list().selectedID(), a.id) << "no later section: the last of its own";
}

TEST_F(OverlaySessionReviewTest, TheOnlyThreadLeavingTheListLeavesNothingSelected) {
    const WorkThread only = open(u"Only"_s, 100);
    start({only});
    resolveOpened(only.id);
    EXPECT_FALSE(session->list().selectedID());
}

TEST_F(OverlaySessionReviewTest, WithAQueryTheWholeListCounts) {
    QList<WorkThread> threads;
    for (int index = 0; index < 5; ++index) {
        threads.append(open(u"Budget %1"_s.arg(index), 500 - index * 10));
    }
    threads.append(open(u"Unrelated"_s, 1));
    start(threads);
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"budget"_s));
    const QList<QUuid> before = matchIDs();
    ASSERT_EQ(before.size(), 5);

    // Index 2 of five matches is recorded. After the deletion the former fourth match has moved up
    // into that index.
    session->navigationFlows().openThread(before.at(2));
    deleteFromStore(before.at(2));
    session->navigationFlows().finishReview(now);
    EXPECT_EQ(session->list().selectedID(), matchIDs().at(2));

    const QList<QUuid> four = matchIDs();
    session->navigationFlows().openThread(four.at(2));
    deleteFromStore(four.at(2));
    // Two deletions leave the former matches 1 and 3, so the recorded index 2 lies past the end
    // and the last match is taken.
    deleteFromStore(four.at(0));
    session->navigationFlows().finishReview(now);
    EXPECT_EQ(session->list().selectedID(), four.at(3)) << "past the end: the last match";
}

TEST_F(OverlaySessionReviewTest, AThreadTakenUpFromOutsideTheListMovesToTheFirstMatch) {
    const WorkThread a = open(u"Alpha"_s, 300);
    const WorkThread b = open(u"Beta"_s, 200);
    start({a, b});
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"Alpha"_s));
    // The query hides Beta, so there is no index to record when it is opened.
    session->navigationFlows().openThread(b.id);
    EXPECT_FALSE(session->list().reviewPosition());
    session->list().setSearchInput({});
    ASSERT_TRUE(store->setSnooze(b.id, now.addingSeconds(3600)));
    session->navigationFlows().finishReview(now);
    EXPECT_EQ(session->list().selectedID(), a.id);
}

TEST_F(OverlaySessionReviewTest, CapturesTheSectionIndexUnlessAQueryIsTyped) {
    const WorkThread a = open(u"A"_s, 300);
    const WorkThread w1 = makeThread(u"W1"_s, ThreadTurn::theirs, now.addingSeconds(-400));
    const WorkThread w2 = makeThread(u"W2"_s, ThreadTurn::theirs, now.addingSeconds(-300));
    start({a, w1, w2});
    // W2 is third in the whole list but second in its section, so the recorded index is 1, not 2.
    session->navigationFlows().openThread(w2.id);
    ASSERT_TRUE(session->list().reviewPosition());
    const auto* section = std::get_if<ReviewPosition::Section>(&session->list().reviewPosition()->value);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->section, ThreadSection::waiting);
    EXPECT_EQ(section->index, 1);

    session->navigationFlows().goBack();
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"W2"_s));
    session->navigationFlows().openThread(w2.id);
    // While a query is typed the position holds the other alternative, counted among the matches.
    // W2 is the sole match, hence 0.
    const auto* search = std::get_if<ReviewPosition::Search>(&session->list().reviewPosition()->value);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->index, 0);
}

TEST_F(OverlaySessionReviewTest, FinishingALinkedThreadReturnsToItsSource) {
    const WorkThread a = open(u"A"_s, 300);
    const WorkThread b = open(u"B"_s, 200);
    start({a, b});
    // B was reached from A and not from the list, so finishing it goes back to A's detail screen
    // instead of picking a neighbour.
    followLink(a.id, b.id);
    resolveInStore(b.id);
    session->navigationFlows().finishReview(now);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));
    EXPECT_EQ(session->list().selectedID(), a.id);
}

} // namespace
} // namespace vorla::testing
