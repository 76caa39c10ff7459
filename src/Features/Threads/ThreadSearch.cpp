#include "Features/Threads/ThreadSearch.h"

#include "Features/Threads/TextCharacters.h"
#include "Features/Threads/TextFolding.h"
#include "Features/Threads/ThreadSearchFields.h"
#include "Features/Threads/ThreadSearchOccurrences.h"
#include "Foundation/Unicode.h"

#include <QVarLengthArray>
#include <algorithm>
#include <expected>
#include <span>
#include <tuple>

namespace vorla {

using namespace searchtext;

namespace {

constexpr qsizetype excerptLength = 140;
constexpr qsizetype excerptLead = 40;

// Tells whether a word of the thread is one edit from a term: by the near words given, or by comparing.
class NearTest {
public:
    NearTest(const ThreadSearch::Term& term, const PreparedThread& prepared,
             const QSet<QByteArray>* nearWords)
        : m_term(term)
        , m_prepared(prepared)
        , m_nearWords(nearWords) {}

    // False when no word of the thread can be.
    bool possible() const {
        if (m_term.count < ThreadSearch::shortestEditedWord) {
            return false;
        }
        if (!m_nearWords) {
            return true;
        }
        if (!m_possible) {
            m_possible = !m_nearWords->isEmpty() && holdsAnyOf(m_prepared, *m_nearWords);
        }
        return *m_possible;
    }

    bool operator()(std::string_view word, std::optional<qsizetype> knownCount) const {
        if (m_nearWords) {
            return m_nearWords->contains(QByteArray::fromRawData(word.data(), std::ssize(word)));
        }
        const qsizetype count = knownCount ? *knownCount : utf8CharacterCount(word);
        return count >= ThreadSearch::shortestEditedWord && std::abs(count - m_term.count) <= 1 &&
               isOneEditFrom(m_term.text, m_term.count, QString::fromUtf8(word.data(), std::ssize(word)),
                             count);
    }

private:
    const ThreadSearch::Term& m_term;
    const PreparedThread& m_prepared;
    const QSet<QByteArray>* m_nearWords;
    mutable std::optional<bool> m_possible;
};

// Whether every character of a non-empty text is a word character.
bool isWordRun(std::string_view text) {
    for (qsizetype at = 0, length = 0; at < std::ssize(text); at += length) {
        if (!isWordCodePoint(codePointAt(text, at, length))) {
            return false;
        }
    }
    return !text.empty();
}

// `occurrence` is where the term first occurs in the field, as findOccurrences() found it.
Hit hitIn(const ThreadSearch::Term& term, const FieldView& view, Occurrence occurrence, const NearTest& near,
          bool nearWordPossible) {
    const std::string_view needle = bytesOf(term.utf8);
    if (needle.empty()) {
        // Only a word that folds to nothing equals an empty term; every word starts with it.
        const auto empty = std::ranges::find(view.words, 0, &Word::foldedLength);
        if (empty != view.words.end()) {
            return {4, empty->foldedStart, 0, view.indexOf(*empty)};
        }
        Hit first;
        view.forEachWord(3, [&](const Hit& hit, std::optional<qsizetype>) {
            first = hit;
            return true;
        });
        return first;
    }
    const auto length = std::ssize(needle);
    if (occurrence.plain >= 0) {
        // A word equal to the term or starting with it holds an occurrence of the term at its start.
        Hit prefix;
        for (qsizetype at = occurrence.plain; at >= 0; at = indexIn(view.folded, needle, at + 1)) {
            const Hit hit = view.wordHitAt(at, length, term.isWordRun);
            if (hit.quality == 4) {
                return hit;
            }
            if (hit.quality == 3 && prefix.quality == 0) {
                prefix = hit;
            }
        }
        return prefix.quality != 0 ? prefix : Hit{2, occurrence.plain, static_cast<qint32>(length)};
    }
    if (occurrence.spacedStart >= 0 && view.field.hasSpace) {
        return {2, occurrence.spacedStart, occurrence.spacedEnd - occurrence.spacedStart};
    }
    if (!nearWordPossible || !near.possible()) {
        return {};
    }
    Hit found;
    view.forEachWord(1, [&](const Hit& hit, std::optional<qsizetype> count) {
        found = near(view.folded.substr(hit.foldedStart, hit.foldedLength), count) ? hit : Hit{};
        return found.quality != 0;
    });
    return found;
}

TextRange rangeOf(const Hit& hit, const FieldView& view) {
    if (hit.word >= 0) {
        const Word& word = view.prepared.words[hit.word];
        return {word.start, word.end - word.start};
    }
    return view.sourceRange(hit.foldedStart, hit.foldedLength);
}

bool isSpacedPossible(std::string_view needle) {
    // An occurrence that skips a space in the text has a space between two of its bytes; a term with a
    // space of its own never skips one.
    return needle.size() > 1 && needle.find(' ') == std::string_view::npos;
}

// The per-term facts every field's hit needs.
struct TermSearch {
    const ThreadSearch::Term& term;
    NearTest near;
};

// Calls visit(field, hit) with the term's hit in each of the fields [begin, end).
template <typename Visit>
void forEachHit(const PreparedThread& prepared, qsizetype begin, qsizetype end, const TermSearch& search,
                Visit visit) {
    QVarLengthArray<Occurrence, 32> occurrences(end - begin);
    if (!search.term.utf8.isEmpty()) {
        findOccurrences(prepared, begin, end, bytesOf(search.term.utf8), occurrences);
    }
    for (qsizetype field = begin; field < end; ++field) {
        visit(field, hitIn(search.term, FieldView(prepared, prepared.fields[field]),
                           occurrences[field - begin], search.near, true));
    }
}

// The query where a word starts and where a word ends, tried at successive non-overlapping occurrences.
bool holdsPhrase(std::string_view phrase, const FieldView& view) {
    for (qsizetype at = indexIn(view.folded, phrase, 0); at >= 0;
         at = indexIn(view.folded, phrase, at + std::ssize(phrase))) {
        if (view.isPhraseAt(at, std::ssize(phrase))) {
            return true;
        }
    }
    return false;
}

// Of a field where the term occurs but whose hit could not better the term's best, so was never worked out.
constexpr int unknownQuality = -1;

// For a score, which needs no more than each term's best hit (by quality, then field weight): calls
// record(field, hit) with the term's hit in each scored field where improves(quality, field) says that hit
// could still better the best, and marks the fields passed over where the term occurs as unknownQuality. The
// plain occurrences settle most fields, so the scans for a hit across spaces and one edit away run only
// where they could still count.
template <typename Improves, typename Record>
void forEachBetteringHit(const PreparedThread& prepared, const TermSearch& search, Improves improves,
                         Record record) {
    const qsizetype fieldCount = prepared.scoredFieldCount;
    const std::string_view needle = bytesOf(search.term.utf8);
    QVarLengthArray<Occurrence, 32> occurrences(fieldCount);
    findPlainOccurrences(prepared, 0, fieldCount, needle, occurrences);
    auto visit = [&](qsizetype field, bool nearWordPossible) {
        record(field, hitIn(search.term, FieldView(prepared, prepared.fields[field]), occurrences[field],
                            search.near, nearWordPossible));
    };
    bool spacedWanted = false;
    for (qsizetype field = 0; field < fieldCount; ++field) {
        if (occurrences[field].plain >= 0) {
            if (improves(4, field)) {
                visit(field, false);
            } else {
                record(field, {unknownQuality});
            }
        }
    }
    for (qsizetype field = 0; field < fieldCount; ++field) {
        spacedWanted = spacedWanted || (occurrences[field].plain < 0 && prepared.fields[field].hasSpace &&
                                        improves(2, field));
    }
    if (spacedWanted && isSpacedPossible(needle)) {
        findSpacedOccurrences(prepared, 0, fieldCount, needle, occurrences);
    }
    for (qsizetype field = 0; field < fieldCount; ++field) {
        const Occurrence& occurrence = occurrences[field];
        const bool spaced = occurrence.spacedStart >= 0 && prepared.fields[field].hasSpace;
        if (occurrence.plain < 0 && improves(spaced ? 2 : 1, field)) {
            visit(field, true);
        }
    }
}

// The hits of every term in every scored field, and what the best hit of each term adds up to.
struct Hits {
    qsizetype termCount = 0;
    QVarLengthArray<Hit, 64> byField; // [field * termCount + term]
    qint64 qualitySum = 0;
    qint64 weightSum = 0;
    int lowestQuality = 4;

    std::span<const Hit> of(qsizetype field) const {
        return std::span(byField).subspan(field * termCount, termCount);
    }
};

// The index of the first term found in no scored field, when there is one. For a score alone (`bestOnly`),
// the fields where a term's hit could not better its best are left out: their hits are unknown or none.
std::expected<Hits, qsizetype> findHits(const PreparedThread& prepared, const ThreadSearch::Query& query,
                                        const ThreadSearch::NearWords* nearWords, bool bestOnly) {
    const qsizetype fieldCount = prepared.scoredFieldCount;
    Hits hits;
    hits.termCount = query.terms.size();
    hits.byField.resize(fieldCount * hits.termCount);
    for (qsizetype term = 0; term < hits.termCount; ++term) {
        const ThreadSearch::Term& searched = query.terms[term];
        const TermSearch search{searched,
                                NearTest(searched, prepared, nearWords ? &(*nearWords)[term] : nullptr)};
        int bestQuality = 0;
        qint32 bestWeight = 0;
        auto record = [&](qsizetype field, const Hit& hit) {
            hits.byField[field * hits.termCount + term] = hit;
            const qint32 weight = prepared.fields[field].weight;
            if (hit.quality > bestQuality ||
                (hit.quality != 0 && hit.quality == bestQuality && weight > bestWeight)) {
                bestQuality = hit.quality;
                bestWeight = weight;
            }
        };
        if (bestOnly && !searched.utf8.isEmpty()) {
            const int bestPossible = mayBeAWord(prepared, bytesOf(searched.utf8)) ? 4 : 3;
            auto improves = [&](int quality, qsizetype field) {
                quality = std::min(quality, bestPossible);
                return quality > bestQuality ||
                       (quality == bestQuality && prepared.fields[field].weight > bestWeight);
            };
            forEachBetteringHit(prepared, search, improves, record);
        } else {
            forEachHit(prepared, 0, fieldCount, search, record);
        }
        if (bestQuality == 0) {
            return std::unexpected(term);
        }
        hits.qualitySum += bestQuality;
        hits.weightSum += bestWeight;
        hits.lowestQuality = std::min(hits.lowestQuality, bestQuality);
    }
    return hits;
}

bool isPhraseInSomeField(const PreparedThread& prepared, const ThreadSearch::Query& query, const Hits& hits) {
    const std::string_view phrase = bytesOf(query.foldedUtf8);
    if (phrase.empty()) {
        return false;
    }
    // A query of one word is a phrase in a field whose words are its runs just where the field holds it as a
    // whole word, which is what a hit of the best quality says.
    const bool phraseIsTerm =
        hits.termCount == 1 && query.terms[0].text == query.foldedText && query.terms[0].isWordRun;
    if (!phraseIsTerm && indexIn(scoredText(prepared), phrase, 0) < 0) {
        return false;
    }
    // Where every field's words are its runs, a phrase of one word is a whole word.
    if (phraseIsTerm && prepared.layouts.empty() && !mayBeAWord(prepared, phrase)) {
        return false;
    }
    for (qsizetype field = 0; field < prepared.scoredFieldCount; ++field) {
        const FieldView view(prepared, prepared.fields[field]);
        const int quality = hits.of(field)[0].quality;
        bool phrase = false;
        if (phraseIsTerm && (quality == 0 || quality == 1)) {
            // The phrase is the term, and the field holds no plain occurrence of it.
            phrase = false;
        } else if (phraseIsTerm && !view.layout && quality != unknownQuality) {
            phrase = quality == 4;
        } else {
            phrase = holdsPhrase(bytesOf(query.foldedUtf8), view);
        }
        if (phrase) {
            return true;
        }
    }
    return false;
}

qint64 scoreOf(const Hits& hits, bool phrase) {
    const qint64 base = phrase ? 50000 : 10000 * qint64(hits.lowestQuality);
    return base + (100 * hits.qualitySum) / hits.termCount + hits.weightSum / hits.termCount;
}

// The field shown under the title: of the fields after the title that some term hit, the one most terms hit,
// then with the best qualities, the greatest weight, the earliest. None when only the title was hit.
std::optional<qsizetype> subtitleFieldOf(const PreparedThread& prepared, const Hits& hits) {
    std::optional<qsizetype> best;
    std::tuple<qsizetype, int, qint32> bestRank{0, 0, 0};
    for (qsizetype field = 1; field < prepared.scoredFieldCount; ++field) {
        qsizetype hitCount = 0;
        int qualities = 0;
        for (const Hit& hit : hits.of(field)) {
            hitCount += hit.quality != 0 ? 1 : 0;
            qualities += hit.quality;
        }
        const std::tuple<qsizetype, int, qint32> rank{hitCount, qualities, prepared.fields[field].weight};
        if (hitCount > 0 && rank > bestRank) {
            bestRank = rank;
            best = field;
        }
    }
    return best;
}

// The ranges of the field's text that the terms hit, in term order.
QList<TextRange> hitRanges(const PreparedThread& prepared, const Hits& hits, qsizetype field) {
    const FieldView view(prepared, prepared.fields[field]);
    QList<TextRange> ranges;
    for (const Hit& hit : hits.of(field)) {
        if (hit.quality != 0) {
            ranges.append(rangeOf(hit, view));
        }
    }
    return ranges;
}

QList<TextRange> titleRanges(const PreparedThread& prepared, const ThreadSearch::Query& query,
                             const Hits& hits) {
    const qsizetype fieldCount = prepared.scoredFieldCount;
    // A titled thread's display title is its title field; an untitled one's was prepared after the scored
    // fields, and was never searched.
    if (std::ssize(prepared.fields) == fieldCount) {
        return ThreadSearch::merged(hitRanges(prepared, hits, 0));
    }
    QList<TextRange> ranges;
    const FieldView view(prepared, prepared.fields[fieldCount]);
    for (const ThreadSearch::Term& term : query.terms) {
        const TermSearch search{term, NearTest(term, prepared, nullptr)};
        forEachHit(prepared, fieldCount, fieldCount + 1, search, [&](qsizetype, const Hit& hit) {
            if (hit.quality != 0) {
                ranges.append(rangeOf(hit, view));
            }
        });
    }
    return ThreadSearch::merged(std::move(ranges));
}

} // namespace

ThreadSearch::Query::Query(const QString& queryText)
    : text(queryText)
    , foldedText(folded(queryText))
    , foldedUtf8(utf8(foldedText)) {
    auto addTerm = [this](QStringView word) {
        const QString foldedWord = folded(word);
        const QByteArray bytes = utf8(foldedWord);
        terms.append({foldedWord, bytes, characterCount(foldedWord), isWordRun(bytesOf(bytes))});
    };
    const QStringView whole = text;
    forEachPiece(whole, [&](qsizetype start, qsizetype end, bool word) {
        if (word) {
            addTerm(whole.sliced(start, end - start));
        }
    });
    if (terms.isEmpty()) {
        addTerm(whole);
    }
}
QString ThreadSearch::sourceName(Source source) {
    switch (source) {
    case Source::title:
        return QStringLiteral("Title");
    case Source::currentStatus:
        return QStringLiteral("Current status");
    case Source::firstStatus:
        return QStringLiteral("First status");
    case Source::previousUpdate:
        return QStringLiteral("Previous update");
    case Source::tag:
        return QStringLiteral("Tag");
    case Source::place:
        return QStringLiteral("Place");
    case Source::placeValue:
        return QStringLiteral("Place value");
    }
    return {};
}

QString ThreadSearch::folded(QStringView text) {
    QString result;
    result.reserve(text.size());
    if (isAscii(text)) {
        for (const QChar unit : text) {
            result += lowerAscii(unit);
        }
    } else {
        appendFolded(text, 0, result, nullptr);
    }
    return result;
}

std::optional<qint64> ThreadSearch::score(const PreparedThread& prepared, const Query& query,
                                          const NearWords* nearWords) {
    const std::expected<qint64, qsizetype> scored = scoreOrMissedTerm(prepared, query, nearWords);
    return scored ? std::optional(*scored) : std::nullopt;
}

std::expected<qint64, qsizetype> ThreadSearch::scoreOrMissedTerm(const PreparedThread& prepared,
                                                                 const Query& query,
                                                                 const NearWords* nearWords) {
    const std::expected<Hits, qsizetype> hits = findHits(prepared, query, nearWords, true);
    if (!hits) {
        return std::unexpected(hits.error());
    }
    return scoreOf(*hits, isPhraseInSomeField(prepared, query, *hits));
}

std::optional<ThreadMatch> ThreadSearch::match(const WorkThread& thread, const QList<WorkTag>& tags,
                                               const Query& query) {
    return match(thread, prepare(thread, tags), query);
}

std::optional<ThreadMatch> ThreadSearch::match(const WorkThread& thread, const PreparedThread& prepared,
                                               const Query& query) {
    Q_ASSERT(prepared.texts.size() == prepared.fields.size());
    const std::expected<Hits, qsizetype> hits = findHits(prepared, query, nullptr, false);
    if (!hits) {
        return std::nullopt;
    }
    const std::optional<qsizetype> subtitleHit = subtitleFieldOf(prepared, *hits);
    // Without a hit past the title, the current status stands under it.
    const qsizetype subtitleField = subtitleHit.value_or(1);
    const PreparedThread::FieldText& subtitle = prepared.texts[subtitleField];
    auto [excerptText, excerptRanges] = excerpt(subtitle.text, hitRanges(prepared, *hits, subtitleField));

    ThreadMatch match;
    match.thread = thread;
    match.subtitle = std::move(excerptText);
    match.matchedAt = subtitle.date;
    match.score = scoreOf(*hits, isPhraseInSomeField(prepared, query, *hits));
    if (subtitleHit) {
        match.matchSource = sourceName(prepared.fields[subtitleField].source);
    }
    match.titleHighlights = titleRanges(prepared, query, *hits);
    match.subtitleHighlights = std::move(excerptRanges);
    return match;
}

bool ThreadSearch::isOneEditApart(QStringView first, QStringView second) {
    const qsizetype firstCount = characterCount(first);
    const qsizetype secondCount = characterCount(second);
    return std::abs(firstCount - secondCount) <= 1 && isOneEditFrom(first, firstCount, second, secondCount);
}

QList<TextRange> ThreadSearch::merged(QList<TextRange> ranges) {
    std::ranges::stable_sort(ranges, {}, &TextRange::location);
    QList<TextRange> result;
    for (const TextRange& range : ranges) {
        if (!result.isEmpty() && result.last().end() >= range.location) {
            TextRange& last = result.last();
            const qsizetype end = std::max(last.end(), range.end());
            last.location = std::min(last.location, range.location);
            last.length = end - last.location;
        } else {
            result.append(range);
        }
    }
    return result;
}

std::pair<QString, QList<TextRange>> ThreadSearch::excerpt(const QString& text,
                                                           const QList<TextRange>& ranges) {
    // No more units than characters.
    if (text.size() <= excerptLength) {
        return {text, merged(ranges)};
    }
    const bool simple = isOneUnitPerCharacter(text);
    const QList<qsizetype> boundaries = simple ? QList<qsizetype>() : characterBoundaries(text);
    const qsizetype count = simple ? text.size() : boundaries.size() - 1;
    if (count <= excerptLength) {
        return {text, merged(ranges)};
    }
    auto unitOf = [&](qsizetype character) { return simple ? character : boundaries[character]; };
    qsizetype anchor = 0;
    if (!ranges.isEmpty()) {
        const TextRange first = ranges.first();
        if (first.location >= 0 && first.length >= 0 && first.end() <= text.size()) {
            anchor = simple ? first.location
                            : std::ranges::upper_bound(boundaries, first.location) - boundaries.begin() - 1;
        }
    }
    const qsizetype startCharacter = std::max<qsizetype>(0, anchor - excerptLead);
    const qsizetype start = unitOf(startCharacter);
    const qsizetype end = unitOf(std::min(count, startCharacter + excerptLength));
    const bool cutStart = start > 0;
    const bool cutEnd = end < text.size();
    QString result;
    if (cutStart) {
        result += u'\u2026';
    }
    result += QStringView(text).sliced(start, end - start);
    if (cutEnd) {
        result += u'\u2026';
    }
    QList<TextRange> shifted;
    for (const TextRange& range : ranges) {
        const qsizetype from = std::max(range.location, start);
        const qsizetype to = std::min(range.end(), end);
        if (to > from) {
            shifted.append({from - start + (cutStart ? 1 : 0), to - from});
        }
    }
    return {result, merged(std::move(shifted))};
}

} // namespace vorla
