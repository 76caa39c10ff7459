#include "Features/Threads/ThreadMatching.h"
#include "Features/Threads/ThreadSearch.h"
#include "Features/Threads/ThreadSearchCache.h"
#include "support/TestCalendar.h"

#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// Work words with accents, other scripts, emoji and punctuation mixed in.
const QStringList vocabulary =
    u"report review finance budget release database data base server invoice payment deadline meeting "
    u"draft approval audit ticket sprint deploy metrics cache index search login timeout a an to of re fi "
    u"Café CAFE cafe Müller Zürich naïve résumé Ångström Straße façade São Kraków 東京 Ελλάδα Москва 🎉 ✅ "
    u"jalapeño e\u0301te\u0301 x-ray #42 -- C++ ĳssel ﬁnance"_s.split(u' ');

const Date searchedAt = berlin(2024, 3, 10, 12);

struct Corpus {
    ThreadList threads;
    QList<WorkTag> tags;
};

Corpus makeCorpus(int count, std::mt19937& random) {
    auto pick = [&] { return vocabulary[int(random() % vocabulary.size())]; };
    auto words = [&](int minimum, int maximum) {
        QStringList picked;
        for (int index = minimum + int(random() % (maximum - minimum + 1)); index > 0; --index) {
            picked.append(pick());
        }
        return picked.join(random() % 8 == 0 ? u"  "_s : u" "_s);
    };
    Corpus corpus;
    for (int index = 0; index < 12; ++index) {
        corpus.tags.append({QUuid(uint(90000 + index), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), pick().toLower()});
    }
    for (int number = 0; number < count; ++number) {
        WorkThread thread;
        thread.id = QUuid(uint(number), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        thread.title = random() % 5 == 0 ? QString() : words(1, 4);
        for (int update = int(random() % 4); update >= 0; --update) {
            thread.timeline.append(ThreadEvent{ThreadEvent::Update{
                QUuid(uint(number), ushort(update + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0),
                searchedAt.addingSeconds(-3600.0 * double(random() % 500)), words(1, 30),
                random() % 2 == 0 ? ThreadTurn::mine : ThreadTurn::theirs, std::nullopt}});
        }
        for (int tag = int(random() % 3); tag > 0; --tag) {
            const QUuid id = corpus.tags[int(random() % corpus.tags.size())].id;
            if (!thread.tagIDs.contains(id)) {
                thread.tagIDs.append(id);
            }
        }
        if (random() % 4 == 0) {
            thread.references.append(ThreadReference(QUuid(uint(number), 0, 1, 0, 0, 0, 0, 0, 0, 0, 0),
                                                     words(1, 3), u"https://example.com/"_s + pick(),
                                                     std::nullopt, std::nullopt, searchedAt));
        }
        corpus.threads.append(thread);
    }
    return corpus;
}

// Prefixes of words, words with one typing error, other cases and accents, and pairs of them.
QStringList makeQueries(int count, std::mt19937& random) {
    QStringList queries;
    auto word = [&] {
        QString picked = vocabulary[int(random() % vocabulary.size())];
        switch (random() % 6) {
        case 0:
            return picked.first(1 + qsizetype(random() % picked.size()));
        case 1:
            if (picked.size() > 3) {
                const qsizetype at = 1 + qsizetype(random() % (picked.size() - 2));
                std::swap(picked[at], picked[at + 1]);
            }
            return picked;
        case 2:
            return picked.size() > 4 ? picked.remove(qsizetype(random() % picked.size()), 1) : picked;
        case 3:
            return picked.toUpper();
        case 4:
            return picked.insert(qsizetype(random() % picked.size()), u'e');
        default:
            return picked;
        }
    };
    while (queries.size() < count) {
        queries.append(random() % 3 == 0 ? word() + u' ' + word() : word());
    }
    return queries;
}

// The fast listing (kept index, summaries that rule threads out, scores without details) lists just the
// threads that plain matching of each thread finds, with the same scores; and a cache that followed edits and
// renamed tags still agrees.
void expectAgreement(const Corpus& corpus, const QStringList& queries, ThreadSearchCache& cache) {
    std::vector<ThreadSearch::PreparedThread> prepared;
    for (const WorkThread& thread : corpus.threads) {
        prepared.push_back(ThreadSearch::prepare(thread, corpus.tags));
    }
    for (const QString& text : queries) {
        SCOPED_TRACE(text.toStdString());
        const ThreadQuery query{.text = text, .now = searchedAt, .calendar = berlinCalendar()};
        QHash<QUuid, qint64> scores;
        for (const ListedThread& row : listThreads(corpus.threads, corpus.tags, query, &cache)) {
            scores.insert(row.id(), row.score());
        }
        const ThreadSearch::Query parsed(text.simplified());
        for (qsizetype index = 0; index < corpus.threads.size(); ++index) {
            const WorkThread& thread = corpus.threads[index];
            const std::optional<ThreadMatch> match = ThreadSearch::match(thread, prepared[index], parsed);
            ASSERT_EQ(match.has_value(), scores.contains(thread.id)) << thread.id.toString().toStdString();
            if (match) {
                EXPECT_EQ(match->score, scores.value(thread.id));
            }
        }
    }
}

// A few hundred threads hold each word of the vocabulary many times over, so every way a query can meet a
// thread comes up at this size as it would among thousands, in seconds under the sanitizers.
TEST(ThreadSearchAgreementTest, FastListingAgreesWithPlainMatchingOverAGeneratedCorpus) {
    std::mt19937 random(7);
    Corpus corpus = makeCorpus(300, random);
    const QStringList queries = makeQueries(80, random);
    ThreadSearchCache cache;
    expectAgreement(corpus, queries, cache);

    for (qsizetype index = 0; index < corpus.threads.size(); index += 7) {
        corpus.threads.mutableAt(index).title += u" résumé 🎉"_s;
    }
    corpus.tags[0].name = u"budget"_s;
    corpus.tags.removeAt(1);
    corpus.tags.append({QUuid(uint(99999), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), u"ticket"_s});
    expectAgreement(corpus, queries, cache);
}

// A store's threads are prepared on every core at once; the words each core gathered serve every query.
TEST(ThreadSearchAgreementTest, ThreadsPreparedAllAtOnceAgreeWithPlainMatching) {
    std::mt19937 random(5);
    const Corpus corpus = makeCorpus(500, random);
    ThreadSearchCache cache;
    cache.prepareAll(corpus.threads, corpus.tags);
    QStringList queries = makeQueries(16, random);
    queries << u"databse"_s << u"finanse reprot"_s << u"ﬁnanse"_s << u"zurrich"_s;
    expectAgreement(corpus, queries, cache);
}

// Typing a query letter by letter narrows it: the listing may then pass over the threads the shorter query
// ruled out, except where a lengthened term newly finds a word one edit away ("databs" finds no "database",
// "databse" does). Deleting letters, editing inside a term and switching words must not reuse anything wrong.
TEST(ThreadSearchAgreementTest, TypingLetterByLetterAgreesWithPlainMatching) {
    std::mt19937 random(11);
    const Corpus corpus = makeCorpus(250, random);
    QStringList typedQueries = makeQueries(12, random);
    typedQueries << u"databse"_s << u"finanse reprot"_s << u"tset data base"_s << u"cafe\u0301 zurich"_s
                 << u"re fi"_s << u"a b c d"_s << u"ﬁnanse"_s << u"-- x"_s << u"🎉 ✅"_s;
    QStringList sequence;
    for (const QString& typed : typedQueries) {
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            sequence.append(typed.first(length));
        }
        // Backspacing, then an edit inside the first term.
        sequence << typed.first(std::max<qsizetype>(1, typed.size() / 2)) << u"x"_s + typed;
    }
    ThreadSearchCache cache;
    expectAgreement(corpus, sequence, cache);
}

struct Step {
    QString text;
    bool resolvedOnly = false;
    bool snoozedOnly = false;
    QList<QUuid> tagIDs = {};
};

bool isInView(const WorkThread& thread, const Step& step) {
    const bool snoozed = thread.snoozedUntil && *thread.snoozedUntil > searchedAt;
    return thread.isResolved() == step.resolvedOnly && (step.resolvedOnly || snoozed == step.snoozedOnly) &&
           std::ranges::all_of(step.tagIDs, [&](const QUuid& id) { return thread.tagIDs.contains(id); });
}

// The kept listing lists what plain matching finds in the step's view, in the order a listing made afresh
// gives.
void expectStepAgrees(const Corpus& corpus, const Step& step, ThreadSearchCache& cache) {
    SCOPED_TRACE((step.text + u" resolved "_s + QString::number(step.resolvedOnly) + u" snoozed "_s +
                  QString::number(step.snoozedOnly) + u" tags "_s + QString::number(step.tagIDs.size()))
                     .toStdString());
    const ThreadQuery query{.text = step.text,
                            .tagIDs = step.tagIDs,
                            .resolvedOnly = step.resolvedOnly,
                            .snoozedOnly = step.snoozedOnly,
                            .now = searchedAt,
                            .calendar = berlinCalendar()};
    const ListedThreads kept = listThreads(corpus.threads, corpus.tags, query, &cache);
    const ListedThreads afresh = listThreads(corpus.threads, corpus.tags, query);
    QList<QUuid> keptIDs;
    QList<QUuid> afreshIDs;
    QHash<QUuid, qint64> scores;
    for (const ListedThread& row : kept) {
        keptIDs.append(row.id());
        scores.insert(row.id(), row.score());
    }
    for (const ListedThread& row : afresh) {
        afreshIDs.append(row.id());
    }
    EXPECT_EQ(keptIDs, afreshIDs);
    const ThreadSearch::Query parsed(step.text.simplified());
    for (const WorkThread& thread : corpus.threads) {
        std::optional<qint64> expected;
        if (isInView(thread, step)) {
            expected = step.text.isEmpty()
                           ? std::optional<qint64>(0)
                           : ThreadSearch::score(ThreadSearch::prepare(thread, corpus.tags), parsed);
        }
        ASSERT_EQ(expected.has_value(), scores.contains(thread.id)) << thread.id.toString().toStdString();
        if (expected) {
            EXPECT_EQ(*expected, scores.value(thread.id));
        }
    }
}

// A key that lengthens the query reuses what the last key ruled out, but only within the same view and the
// same threads: switching to the resolved or snoozed list, adding a filter tag, a store change between two
// keys and backspacing must each list exactly what plain matching finds.
TEST(ThreadSearchAgreementTest, NarrowingFollowsViewsFiltersAndStoreChanges) {
    std::mt19937 random(13);
    Corpus corpus = makeCorpus(300, random);
    for (qsizetype index = 0; index < corpus.threads.size(); ++index) {
        WorkThread& thread = corpus.threads.mutableAt(index);
        if (index % 5 == 0) {
            thread.timeline.append(
                ThreadEvent{ThreadEvent::Resolved{QUuid(uint(index), 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
                                                  searchedAt.addingSeconds(-60.0 * double(index))}});
        } else if (index % 7 == 0) {
            thread.snoozedUntil = searchedAt.addingSeconds(86400);
        }
    }
    const QUuid tagID = corpus.tags[0].id;
    ThreadSearchCache cache;
    auto expectSteps = [&](const QList<Step>& steps) {
        for (const Step& step : steps) {
            expectStepAgrees(corpus, step, cache);
        }
    };
    expectSteps({{u"f"_s},
                 {u"fi"_s},
                 {u"fin"_s},
                 {u"fin"_s, true},
                 {u"fina"_s, true},
                 {u"finan"_s},
                 {u"financ"_s, false, true},
                 {u"finance"_s},
                 {u"finance"_s, false, false, {tagID}},
                 {u"finance r"_s, false, false, {tagID}},
                 {u"finance re"_s},
                 {u"finance"_s},
                 {u"finan"_s},
                 {u""_s},
                 {u"data"_s},
                 {u"datab"_s},
                 {u"databs"_s},
                 {u"databse"_s}});

    // The store publishes between two keys: the next key must not pass over a thread that now holds the
    // word, nor keep one that lost it.
    expectSteps({{u"rev"_s}, {u"revi"_s}});
    for (qsizetype index = 0; index < corpus.threads.size(); index += 3) {
        WorkThread& thread = corpus.threads.mutableAt(index);
        thread.title = thread.title.contains(u"review"_s) ? u"plain"_s : u"review pending"_s;
    }
    expectSteps({{u"revie"_s}, {u"review"_s}, {u"review p"_s}});
    corpus.threads.removeAt(1);
    corpus.tags[0].name = u"reviewing"_s;
    expectSteps({{u"review"_s}, {u"reviewi"_s}, {u"reviewin"_s, false, false, {tagID}}});
}

} // namespace
} // namespace vorla::testing
