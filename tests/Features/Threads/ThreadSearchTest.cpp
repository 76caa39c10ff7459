#include "Features/Threads/ThreadSearch.h"

#include "support/TestThreads.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

WorkThread thread(const QString& title, const QStringList& updates = {}) {
    WorkThread result;
    result.id = fixedID(1);
    result.title = title;
    for (qsizetype index = 0; index < updates.size(); ++index) {
        const int number = int(index) + 10;
        result.timeline.append(update(fixedID(number), Date(1000.0 * number), updates[index]));
    }
    return result;
}

std::optional<ThreadMatch> search(const WorkThread& searched, const QString& query,
                                  const QList<WorkTag>& tags = {}) {
    const ThreadSearch::Query parsed(query);
    std::optional<ThreadMatch> match = ThreadSearch::match(searched, tags, parsed);
    // Listing scores without building the details; both must agree.
    EXPECT_EQ(ThreadSearch::score(ThreadSearch::prepare(searched, tags), parsed),
              match ? std::optional(match->score) : std::nullopt);
    return match;
}

// A thread with a title and at most one status, the query, and what its match must show.
struct ScoredCase {
    QString title;
    QString status;
    QString query;
    qint64 score;
    QList<TextRange> titleHighlights;
    std::optional<QString> matchSource;
    QList<TextRange> subtitleHighlights;
};

template <std::size_t count> void expectScores(const ScoredCase (&cases)[count]) {
    for (const ScoredCase& testCase : cases) {
        SCOPED_TRACE(testCase.query.toStdString() + " in " + testCase.title.toStdString());
        const WorkThread searched =
            thread(testCase.title, testCase.status.isEmpty() ? QStringList() : QStringList{testCase.status});
        const std::optional<ThreadMatch> match = search(searched, testCase.query);
        ASSERT_TRUE(match.has_value());
        EXPECT_EQ(match->score, testCase.score);
        EXPECT_EQ(match->titleHighlights, testCase.titleHighlights);
        EXPECT_EQ(match->matchSource, testCase.matchSource);
        EXPECT_EQ(match->subtitleHighlights, testCase.subtitleHighlights);
    }
}

const QString quarterly = u"Quarterly report review"_s;
const QString waiting = u"Waiting for numbers from finance"_s;

TEST(ThreadSearchTest, ScoresQualitiesAndHighlights) {
    const std::optional<QString> none;
    const std::optional<QString> current = u"Current status"_s;
    const ScoredCase cases[] = {
        // Exact word, and a phrase: 50000 + 400 + 50.
        {quarterly, waiting, u"report"_s, 50450, {{10, 6}}, none, {}},
        // A prefix ends inside a word, so no phrase.
        {quarterly, waiting, u"repor"_s, 30350, {{10, 5}}, none, {}},
        {quarterly, waiting, u"finance report"_s, 40445, {{10, 6}}, current, {{25, 7}}},
        // One edit away highlights the whole word.
        {quarterly, waiting, u"finanse"_s, 10140, {}, current, {{25, 7}}},
        {quarterly, waiting, u"finan"_s, 30340, {}, current, {{25, 5}}},
        {quarterly, waiting, u"report review"_s, 50450, {{10, 6}, {17, 6}}, none, {}},
        {quarterly, waiting, u"review report"_s, 40450, {{10, 6}, {17, 6}}, none, {}},
        // Inside a word but not at its start is a substring, never a prefix.
        {quarterly, waiting, u"port"_s, 20250, {{12, 4}}, none, {}},
        {quarterly, waiting, u"  REPORT  "_s.trimmed(), 50450, {{10, 6}}, none, {}},
        {u"Café"_s, {}, u"cafe"_s, 50450, {{0, 4}}, none, {}},
        {u"Café"_s, {}, u"CAFÉ"_s, 50450, {{0, 4}}, none, {}},
        // A decomposed accent belongs to its letter's range.
        {u"Cafe\u0301 noir"_s, {}, u"cafe"_s, 50450, {{0, 5}}, none, {}},
        {u"Straße"_s, {}, u"strasse"_s, 50450, {{0, 6}}, none, {}},
        {u"🎉 Party"_s, {}, u"party"_s, 50450, {{3, 5}}, none, {}},
        {u"test"_s, {}, u"tset"_s, 10150, {{0, 4}}, none, {}},
        // The whitespace-insensitive hit spans the space.
        {u"data base"_s, {}, u"database"_s, 20250, {{0, 9}}, none, {}},
        {u"database"_s, {}, u"data base"_s, 20300, {{0, 8}}, none, {}},
        // Punctuation only: one term, found as a substring.
        {u"pre--post"_s, {}, u"--"_s, 20250, {{3, 2}}, none, {}},
        {u"x"_s, u"ab   cd"_s, u"bc"_s, 20240, {}, current, {{1, 3}}},
    };
    expectScores(cases);
}

// A term of one letter or digit is judged from summaries of each text, and located only where it is shown.
TEST(ThreadSearchTest, ScoresTermsOfOneCharacter) {
    const ScoredCase cases[] = {
        {u"Apple pie"_s, {}, u"a"_s, 30350, {{0, 1}}, std::nullopt, {}},
        {u"Banana"_s, {}, u"a"_s, 20250, {{1, 1}}, std::nullopt, {}},
        {u"Plan 2 more"_s, {}, u"2"_s, 50450, {{5, 1}}, std::nullopt, {}},
        {u"a b c"_s, {}, u"c a"_s, 40450, {{0, 1}, {4, 1}}, std::nullopt, {}},
        // The best hit and the phrase come from the status, the title still shows its own hit.
        {u"Kafka"_s, u"ask a"_s, u"A"_s, 50440, {{1, 1}}, u"Current status"_s, {{4, 1}}},
        {u"Zürich"_s, u"Über uns"_s, u"u"_s, 30340, {{1, 1}}, u"Current status"_s, {{0, 1}}},
        {u"Pay Ana"_s, u"Waiting"_s, u"w a"_s, 30345, {{4, 1}}, u"Current status"_s, {{0, 2}}},
        // A ligature is one character that folds to two letters: a prefix, and a phrase.
        {u"\uFB00 cake"_s, {}, u"f"_s, 50350, {{0, 1}}, std::nullopt, {}},
        // A mark of its own folds away: the word is the letter, but the letter alone is not the word.
        {u"a\u034F b"_s, {}, u"a"_s, 40450, {{0, 2}}, std::nullopt, {}},
        {u"x\u0301"_s, {}, u"x"_s, 50450, {{0, 2}}, std::nullopt, {}},
    };
    expectScores(cases);
}

TEST(ThreadSearchTest, RejectsThreadsMissingAnyTerm) {
    const struct {
        QString title;
        QString query;
    } cases[] = {
        {quarterly, u"xyz"_s},
        {quarterly, u"finance xyz"_s},
        // Three characters are too short for a typing error.
        {u"cat"_s, u"cta"_s},
        // No whitespace in the text, so no whitespace-insensitive hit.
        {u"data-base"_s, u"database"_s},
    };
    for (const auto& testCase : cases) {
        EXPECT_FALSE(search(thread(testCase.title, {waiting}), testCase.query).has_value())
            << testCase.query.toStdString();
    }
}

// The texts of a thread are searched in one pass, so an occurrence running from one text into the next must
// count for neither, nor hide one further on.
TEST(ThreadSearchTest, TermsDoNotRunFromOneTextIntoTheNext) {
    const struct {
        QString title;
        QStringList updates;
        QString query;
        std::optional<qint64> score;
        QList<TextRange> subtitleHighlights;
    } cases[] = {
        {u"Quarterly rep"_s, {u"ort draft"_s}, u"report"_s, std::nullopt, {}},
        {u"Data ba"_s, {u"se ready"_s}, u"database"_s, std::nullopt, {}},
        // Found again in the first status, after the text that ends in its start.
        {u"Quarterly rep"_s, {u"the report"_s, u"ort draft"_s}, u"report"_s, 50000 + 400 + 10, {{4, 6}}},
        {u"Data ba"_s, {u"data base"_s, u"se ready"_s}, u"database"_s, 20000 + 200 + 10, {{0, 9}}},
    };
    for (const auto& testCase : cases) {
        const std::optional<ThreadMatch> match =
            search(thread(testCase.title, testCase.updates), testCase.query);
        ASSERT_EQ(match.has_value(), testCase.score.has_value()) << testCase.title.toStdString();
        if (match) {
            EXPECT_EQ(match->score, *testCase.score);
            EXPECT_EQ(match->matchSource, u"First status"_s);
            EXPECT_EQ(match->subtitleHighlights, testCase.subtitleHighlights);
            EXPECT_TRUE(match->titleHighlights.isEmpty());
        }
    }
}

TEST(ThreadSearchTest, TitleOnlyHitShowsTheCurrentStatusWithoutSource) {
    const QString longStatus = u"Line one\n\n  "_s + QString(200, u'x');
    const std::optional<ThreadMatch> match = search(thread(quarterly, {u"first"_s, longStatus}), u"report"_s);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->subtitle, u"Line one "_s + QString(131, u'x') + u'\u2026');
    EXPECT_TRUE(match->subtitleHighlights.isEmpty());
    EXPECT_FALSE(match->matchSource.has_value());
    EXPECT_FALSE(match->matchedAt.has_value());
}

TEST(ThreadSearchTest, FirstStatusOfAnUntitledThreadCountsLikeATitle) {
    const QStringList updates{u"Draft the budget plan"_s, u"Sent to Anna"_s};
    const std::optional<ThreadMatch> untitled = search(thread({}, updates), u"budget"_s);
    ASSERT_TRUE(untitled.has_value());
    EXPECT_EQ(untitled->score, 50000 + 400 + 45);
    EXPECT_EQ(untitled->subtitle, updates[0]);
    EXPECT_EQ(untitled->matchSource, u"First status"_s);
    EXPECT_EQ(untitled->matchedAt, Date(10000));
    EXPECT_EQ(untitled->subtitleHighlights, (QList<TextRange>{{10, 6}}));
    // The display title is highlighted even though the title field is empty.
    EXPECT_EQ(untitled->titleHighlights, (QList<TextRange>{{10, 6}}));

    const std::optional<ThreadMatch> titled = search(thread(u"Plan"_s, updates), u"budget"_s);
    ASSERT_TRUE(titled.has_value());
    EXPECT_EQ(titled->score, 50000 + 400 + 10);
    EXPECT_TRUE(titled->titleHighlights.isEmpty());
}

TEST(ThreadSearchTest, SubtitlePrefersTheFieldWithMostTerms) {
    WorkThread searched = thread(u"x"_s, {u"alpha beta"_s, u"alpha"_s});
    const QUuid tagID = fixedID(7);
    searched.tagIDs = {tagID};
    searched.references = {
        ThreadReference(fixedID(8), u"Spec doc"_s, std::nullopt, std::nullopt, std::nullopt, Date(5))};
    const QList<WorkTag> tags{{fixedID(6), u"unused"_s}, {tagID, u"backend"_s}};

    const std::optional<ThreadMatch> both = search(searched, u"alpha beta"_s, tags);
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->score, 50000 + 400 + (40 + 10) / 2);
    EXPECT_EQ(both->subtitle, u"alpha beta"_s);
    EXPECT_EQ(both->matchSource, u"First status"_s);
    EXPECT_EQ(both->subtitleHighlights, (QList<TextRange>{{0, 5}, {6, 4}}));

    const std::optional<ThreadMatch> tag = search(searched, u"backend"_s, tags);
    ASSERT_TRUE(tag.has_value());
    EXPECT_EQ(tag->matchSource, u"Tag"_s);
    EXPECT_FALSE(tag->matchedAt.has_value());
    EXPECT_FALSE(search(searched, u"unused"_s, tags).has_value());

    // A Place without a value still has a value field, which is simply never hit.
    const std::optional<ThreadMatch> place = search(searched, u"spec"_s, tags);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->matchSource, u"Place"_s);
    EXPECT_EQ(place->matchedAt, Date(5));
    EXPECT_EQ(place->score, 50000 + 400 + 20);
}

TEST(ThreadSearchTest, ExcerptsCutAroundTheFirstRange) {
    const QString letters = u"abcdefghijklmnopqrstuvwxyz"_s;
    QString longText;
    for (int index = 0; index < 300; ++index) {
        longText += letters[index % 26];
    }
    QString accents; // 150 characters of two code units each
    for (int index = 0; index < 150; ++index) {
        accents += u"e\u0301"_s;
    }
    const QString ellipsis = u"\u2026"_s;
    struct Case {
        QString text;
        QList<TextRange> ranges;
        QString excerpt;
        QList<TextRange> shifted;
    };
    const Case cases[] = {
        {longText.left(140), {{3, 2}, {0, 3}}, longText.left(140), {{0, 5}}},
        {longText.left(141), {{0, 2}}, longText.left(140) + ellipsis, {{0, 2}}},
        {longText, {}, longText.left(140) + ellipsis, {}},
        // The first range anchors the window even when a later one stands earlier.
        {longText, {{100, 5}, {10, 5}}, ellipsis + longText.mid(60, 140) + ellipsis, {{41, 5}}},
        {longText, {{30, 5}}, longText.left(140) + ellipsis, {{30, 5}}},
        // Near the end the window is shorter, not moved back; a range crossing its edge is cut.
        {longText, {{290, 5}, {240, 20}}, ellipsis + longText.mid(250), {{1, 10}, {41, 5}}},
        {accents, {{200, 2}}, ellipsis + accents.mid(120), {{81, 2}}},
    };
    for (const Case& testCase : cases) {
        const auto [text, ranges] = ThreadSearch::excerpt(testCase.text, testCase.ranges);
        EXPECT_EQ(text, testCase.excerpt);
        EXPECT_EQ(ranges, testCase.shifted);
    }
}

TEST(ThreadSearchTest, MergesOverlappingAndTouchingRanges) {
    EXPECT_EQ(ThreadSearch::merged({{0, 3}, {3, 2}}), (QList<TextRange>{{0, 5}}));
    EXPECT_EQ(ThreadSearch::merged({{6, 2}, {0, 4}, {2, 1}}), (QList<TextRange>{{0, 4}, {6, 2}}));
    EXPECT_EQ(ThreadSearch::merged({{0, 4}, {2, 5}, {9, 1}}), (QList<TextRange>{{0, 7}, {9, 1}}));
}

TEST(ThreadSearchTest, OneEditApartOnCharacters) {
    const struct {
        QString first;
        QString second;
        bool apart;
    } cases[] = {
        {u"test"_s, u"test"_s, true},       {u"test"_s, u"tset"_s, true},
        {u"test"_s, u"text"_s, true},       {u"test"_s, u"tests"_s, true},
        {u"tests"_s, u"test"_s, true},      {u"tet"_s, u"test"_s, true},
        {u"abcd"_s, u"badc"_s, false},      {u"test"_s, u"toast"_s, false},
        {u"kitten"_s, u"sitting"_s, false}, {u"nai\u0308ve"_s, u"naive"_s, true},
        {u"ab"_s, u"abcd"_s, false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ThreadSearch::isOneEditApart(testCase.first, testCase.second), testCase.apart)
            << testCase.first.toStdString() << " / " << testCase.second.toStdString();
    }
}

TEST(ThreadSearchTest, FoldsCaseAndDiacritics) {
    EXPECT_EQ(ThreadSearch::folded(u"Café"_s), u"cafe"_s);
    EXPECT_EQ(ThreadSearch::folded(u"CAFE"_s), u"cafe"_s);
    EXPECT_EQ(ThreadSearch::folded(u"Cafe\u0301 ÅNGSTRÖM"_s), u"cafe angstrom"_s);
    EXPECT_EQ(ThreadSearch::folded(u"Straße"_s), u"strasse"_s);
}

} // namespace
} // namespace vorla::testing
