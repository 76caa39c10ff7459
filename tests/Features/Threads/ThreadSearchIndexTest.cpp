/*
 * Holds the search index to one promise: it may rule out a thread for a query only if full
 * matching would not find it either. Threads are prepared, added to the index and represented from
 * then on by the keys that `add` returns. A lookup for one query turns those keys into a reach,
 * which tells per term which matching rules can still succeed, or into nothing when the thread is
 * ruled out. Scoring with that reach must equal plain matching. The last test follows the index's
 * word count as threads are added and removed.
 */
#include "Features/Threads/ThreadSearchIndex.h"

#include "support/TestThreads.h"

#include <gtest/gtest.h>

using namespace vorla;
using namespace Qt::Literals::StringLiterals;
using vorla::testing::fixedID;

namespace {

WorkThread thread(int number, const QString& title, const QStringList& updates,
                  const QString& placeValue = {}) {
    WorkThread result;
    result.id = fixedID(number);
    result.title = title;
    for (qsizetype index = 0; index < updates.size(); ++index) {
        // Update ids are the thread number times 100 plus the index, and the link below takes 99,
        // so ids stay distinct for up to 99 updates. Thread 2 gets 200 for its update and 299 for
        // its link.
        result.timeline.append(ThreadEvent{
            ThreadEvent::Update{fixedID(number * 100 + int(index)), Date(1000.0 * double(index + 1)),
                                updates[index], ThreadTurn::mine, std::nullopt}});
    }
    if (!placeValue.isEmpty()) {
        result.references.append(ThreadReference(fixedID(number * 100 + 99), u"Link"_s, placeValue,
                                                 std::nullopt, std::nullopt, Date(5000)));
    }
    return result;
}

// Scores every query against every thread with what the index rules out and matches it without, and tells how
// many thread-query pairs the index turned away.
int compareWithUnindexed(const QList<WorkThread>& threads, const QStringList& queries) {
    ThreadSearchIndex index;
    std::vector<ThreadSearch::PreparedThread> prepared;
    // Runs parallel to `prepared` and `threads`: the same position means the same thread in all
    // three.
    std::vector<ThreadSearchIndex::Keys> keys;
    for (const WorkThread& searched : threads) {
        prepared.push_back(ThreadSearch::prepare(searched, {}));
        keys.push_back(index.add(prepared.back()));
    }
    int turnedAway = 0;
    for (const QString& text : queries) {
        const ThreadSearch::Query query(text);
        // Built after all threads are added, and once per query, then asked about each thread.
        const ThreadSearchIndex::Lookup lookup(index, query);
        for (qsizetype number = 0; number < threads.size(); ++number) {
            SCOPED_TRACE((text + u" in thread "_s + QString::number(number)).toStdString());
            const std::optional<ThreadMatch> plain =
                ThreadSearch::match(threads[number], prepared[number], query);
            const std::optional<qint64> plainScore = plain ? std::optional(plain->score) : std::nullopt;
            const std::optional<ThreadSearch::Reach> reach = lookup.reach(keys[number]);
            // Being ruled out is final, as listing would skip the thread, so a plain match here
            // means a lost result.
            if (!reach) {
                EXPECT_FALSE(plain.has_value());
                ++turnedAway;
                continue;
            }
            // The index may let through a thread that does not match; scoring then has to come out
            // empty, just like plain matching. A reach that left out a usable rule would show here
            // as a lower or missing score.
            EXPECT_EQ(ThreadSearch::score(prepared[number], query, *reach), plainScore);
        }
    }
    return turnedAway;
}

} // namespace

TEST(ThreadSearchIndexTest, RulesOutOnlyWhatNoRuleCouldFind) {
    // The texts mix double spaces, single spaced letters, accents, an emoji, misspelt words and a
    // thread without a title, so each matching rule has something to find.
    const QList<WorkThread> threads{
        thread(1, u"Quarterly report review"_s, {u"Waiting for numbers from finance"_s, u"Sent the draft"_s}),
        thread(2, u"Data base  cleanup"_s, {u"d a t a in two places, still"_s}, u"https://example.com/a-b"_s),
        thread(3, {}, {u"Café Müller in Zürich"_s, u"Straße façade 🎉 done"_s}),
        thread(4, u"Finanse"_s, {u"revew the reveiw"_s}),
        thread(5, u"short"_s, {u"Zoë"_s}),
    };
    // 33 queries over 5 threads make 165 pairs. "atain" is found only by ignoring the spaces in "d
    // a t a in", "fianance" is one letter too long for "finance", and "financesent" would have to
    // run from the end of one update into the next.
    const QStringList queries{
        u"report"_s,        u"rep"_s,          u"a"_s,       u"re"_s,      u"report review"_s,
        u"review report"_s, u"database"_s,     u"data"_s,    u"atain"_s,   u"base clean"_s,
        u"com/a"_s,         u", s"_s,          u"finanse"_s, u"finance"_s, u"fianance"_s,
        u"review"_s,        u"reviews"_s,      u"cafe"_s,    u"mueller"_s, u"muller"_s,
        u"mulller"_s,       u"zurich"_s,       u"strasse"_s, u"straße"_s,  u"🎉"_s,
        u"🎉 done"_s,        u"zoe"_s,          u"zeo"_s,     u"shrot"_s,   u"draftsent"_s,
        u"financesent"_s,   u"nothing here"_s, u"x"_s,
    };
    // The index has to earn its place: most pairs here do not match, and it sees that for many of them.
    EXPECT_GT(compareWithUnindexed(threads, queries), 40);
}

TEST(ThreadSearchIndexTest, ReachTellsWhichRulesCanStillApply) {
    ThreadSearchIndex index;
    const ThreadSearch::PreparedThread prepared =
        ThreadSearch::prepare(thread(1, u"Finance report"_s, {u"Data base"_s}), {});
    const ThreadSearchIndex::Keys keys = index.add(prepared);
    auto reachOf = [&](const QString& text) {
        return ThreadSearchIndex::Lookup(index, ThreadSearch::Query(text)).reach(keys);
    };

    // "finanse" occurs nowhere as written but is one letter away from "finance", so only the
    // near-word rule is left to try.
    const std::optional<ThreadSearch::Reach> typo = reachOf(u"finanse"_s);
    ASSERT_TRUE(typo.has_value());
    EXPECT_FALSE(typo->terms[0].text);
    EXPECT_TRUE(typo->terms[0].nearWord);

    // "database" appears only across the space in "Data base".
    const std::optional<ThreadSearch::Reach> spaced = reachOf(u"database"_s);
    ASSERT_TRUE(spaced.has_value());
    EXPECT_TRUE(spaced->terms[0].spaced);

    const std::optional<ThreadSearch::Reach> plain = reachOf(u"fin"_s);
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->terms[0].text);
    EXPECT_FALSE(plain->terms[0].spaced);
    EXPECT_FALSE(plain->terms[0].nearWord);

    EXPECT_FALSE(reachOf(u"zebra"_s).has_value());
    // Each term has to be found, so one hopeless term rules out the thread even though "finance"
    // is there.
    EXPECT_FALSE(reachOf(u"finance zebra"_s).has_value());
}

TEST(ThreadSearchIndexTest, DictionaryForgetsWordsOfRemovedThreadsAndReusesTheirIds) {
    ThreadSearchIndex index;
    // "Budget" stands twice in this title and again in the next thread, yet it is one word in the
    // count.
    const ThreadSearchIndex::Keys first =
        index.add(ThreadSearch::prepare(thread(1, u"Budget budget plan"_s, {u"Invoice"_s}), {}));
    const ThreadSearchIndex::Keys shared = index.add(ThreadSearch::prepare(thread(2, u"Budget"_s, {}), {}));
    EXPECT_EQ(index.wordCount(), 3); // budget, plan, invoice; words under four characters too short to edit

    index.remove(first);
    // "plan" and "invoice" go with their only thread, while "budget" stays because the second
    // thread still holds it.
    EXPECT_EQ(index.wordCount(), 1);
    const ThreadSearchIndex::Keys later =
        index.add(ThreadSearch::prepare(thread(3, u"Contract"_s, {u"Payment"_s}), {}));
    EXPECT_EQ(index.wordCount(), 3);

    // False both when the thread is ruled out and when it is kept for another reason than a near
    // word.
    auto nearWord = [&](const QString& text, const ThreadSearchIndex::Keys& keys) {
        const std::optional<ThreadSearch::Reach> reach =
            ThreadSearchIndex::Lookup(index, ThreadSearch::Query(text)).reach(keys);
        return reach && reach->terms[0].nearWord;
    };
    EXPECT_TRUE(nearWord(u"contarct"_s, later));
    EXPECT_TRUE(nearWord(u"paymant"_s, later));
    // "invoise" is one edit from the forgotten "invoice". If that word's id now belongs to a word
    // of the later thread, a leftover entry would wrongly lead here.
    EXPECT_FALSE(nearWord(u"invoise"_s, later));
    EXPECT_TRUE(nearWord(u"budgit"_s, shared));
    EXPECT_FALSE(nearWord(u"budgit"_s, later));

    index.remove(shared);
    index.remove(later);
    // Removing the last holders has to empty the dictionary, or words would pile up as threads
    // change.
    EXPECT_EQ(index.wordCount(), 0);
}
