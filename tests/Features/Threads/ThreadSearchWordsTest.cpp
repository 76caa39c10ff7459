/*
 * Checks the word index that supplies typo-tolerant thread search with near words. One test runs
 * each query against each thread in two ways, by full matching and by scoring with looked-up near
 * words, and demands the same score or the same absence of one. The other pins which words the
 * index keeps and which it returns for each query term. Both prepare their threads for scoring and
 * add them to the index before asking for near words.
 */
#include "Features/Threads/ThreadSearchWords.h"

#include "support/TestThreads.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// Event ids count up from number * 100 and the Place takes number * 100 + 99, so thread 2 gets
// events 200, 201 and Place 299. The ids stay distinct while a thread has fewer than 100 updates.
WorkThread thread(int number, const QString& title, const QStringList& updates,
                  const QString& placeValue = {}) {
    WorkThread result;
    result.id = fixedID(number);
    result.title = title;
    for (qsizetype index = 0; index < updates.size(); ++index) {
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

// Threads prepared only for scoring, with near words looked up rather than compared, score just as a match
// prepared for details does: texts whose words are not the runs of their folded text (a ligature, "ß" or a
// mark that folds to nothing at a word's edge) included.
TEST(ThreadSearchWordsTest, ScoringWithNearWordsAgreesWithMatching) {
    const QList<WorkThread> threads{
        thread(1, u"Quarterly report review"_s, {u"Waiting for numbers from finance"_s, u"Sent the draft"_s}),
        thread(2, u"Data base  cleanup"_s, {u"d a t a in two places, still"_s}, u"https://example.com/a-b"_s),
        thread(3, {}, {u"Café Müller in Zürich"_s, u"Straße façade 🎉 done"_s}),
        thread(4, u"Finanse"_s, {u"revew the reveiw"_s}),
        thread(5, u"short"_s, {u"Zoë"_s, u"ßa ﬁnance ĳssel e\u0301te\u0301 a\uFE0F b"_s}),
    };
    // Some queries cross word borders: "atain" runs through "d a t a in", and "financesent" joins
    // the end of one update to the start of the next.
    const QStringList queries{
        u"report"_s,        u"rep"_s,      u"a"_s,       u"re"_s,      u"report review"_s,
        u"review report"_s, u"database"_s, u"data"_s,    u"atain"_s,   u"base clean"_s,
        u"com/a"_s,         u", s"_s,      u"finanse"_s, u"finance"_s, u"fianance"_s,
        u"review"_s,        u"reviews"_s,  u"cafe"_s,    u"mueller"_s, u"muller"_s,
        u"mulller"_s,       u"zurich"_s,   u"strasse"_s, u"straße"_s,  u"🎉"_s,
        u"🎉 done"_s,        u"zoe"_s,      u"zeo"_s,     u"shrot"_s,   u"draftsent"_s,
        u"financesent"_s,   u"s"_s,        u"sa"_s,      u"i"_s,       u"j"_s,
        u"ete"_s,           u"e"_s,        u"issel"_s,   u"jssel"_s,   u"fi"_s,
        u"nothing here"_s,  u"x"_s,
    };
    ThreadSearchWords words;
    std::vector<ThreadSearch::PreparedThread> scoring;
    // The index holds the words of all the threads before the first query, so near words passed to
    // one thread's score may come from another.
    for (const WorkThread& searched : threads) {
        scoring.push_back(ThreadSearch::prepare(searched, {}, ThreadSearch::Preparation::scoring));
        words.add(scoring.back());
    }
    for (const QString& text : queries) {
        const ThreadSearch::Query query(text);
        const ThreadSearch::NearWords near = words.nearWords(query);
        for (qsizetype number = 0; number < threads.size(); ++number) {
            SCOPED_TRACE((text + u" in thread "_s + QString::number(number + 1)).toStdString());
            const std::optional<ThreadMatch> match =
                ThreadSearch::match(threads[number], QList<WorkTag>(), query);
            // A thread without a match must give no score at all, which is not the same as a score
            // of zero.
            EXPECT_EQ(ThreadSearch::score(scoring[number], query, &near),
                      match ? std::optional(match->score) : std::nullopt);
        }
    }
}

TEST(ThreadSearchWordsTest, NearWordsAreTheWordsOneEditFromEachLongTerm) {
    ThreadSearchWords words;
    // "Budget" and "budget" fold to the same word and count once.
    words.add(ThreadSearch::prepare(thread(1, u"Budget budget plan"_s, {u"Invoice"_s}), {},
                                    ThreadSearch::Preparation::scoring));
    words.add(ThreadSearch::prepare(thread(2, u"Straße"_s, {u"Contract"_s}), {},
                                    ThreadSearch::Preparation::scoring));
    EXPECT_EQ(words.size(), 5); // budget, plan, invoice, strasse, contract; shorter words cannot be edited

    // "budgit" replaces a letter, "contarct" swaps two neighbours and "strase" lacks one letter of
    // the folded "strasse"; each counts as one edit.
    const ThreadSearch::NearWords near =
        words.nearWords(ThreadSearch::Query(u"budgit contarct pla strase"_s));
    // Each term has its own set in query order, even an empty one, so indexes line up with terms.
    ASSERT_EQ(near.size(), 4);
    EXPECT_EQ(near[0], QSet<QByteArray>{"budget"});
    EXPECT_EQ(near[1], QSet<QByteArray>{"contract"});
    EXPECT_TRUE(near[2].isEmpty()); // too short for a typo
    EXPECT_EQ(near[3], QSet<QByteArray>{"strasse"});
}

} // namespace
} // namespace vorla::testing
