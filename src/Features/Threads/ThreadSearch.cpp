#include "Features/Threads/ThreadSearch.h"

#include "Features/Threads/TextCharacters.h"
#include "Features/Threads/TextFolding.h"
#include "Features/Threads/ThreadSearchOccurrences.h"
#include "Foundation/Unicode.h"

#include <QVarLengthArray>
#include <algorithm>
#include <span>
#include <tuple>

namespace vorla {

using namespace searchtext;

namespace {

using PreparedThread = ThreadSearch::PreparedThread;
using Field = PreparedThread::Field;
using Word = PreparedThread::Word;

constexpr qsizetype excerptLength = 140;
constexpr qsizetype excerptLead = 40;

// Where a hit lies is kept as folded units, and turned into a range of the text only for the few fields whose
// highlights are shown: for a field that is not ASCII that takes a look-up in memory the search does not
// otherwise touch.
struct Hit {
    int quality = 0;            // 4 exact word, 3 word prefix, 2 substring, 1 one edit away, 0 no hit
    const Word* word = nullptr; // a whole word, or else the folded units below
    qint32 foldedStart = 0;
    qint32 foldedLength = 0;
};

bool isWhiteSpaceUnit(QChar unit) {
    // Every White_Space character lies in the Basic Multilingual Plane.
    return unit == u' ' ||
           (unit.unicode() < 0x80 ? (unit >= u'\t' && unit <= u'\r') : unicode::isWhiteSpace(unit.unicode()));
}

// A folded unit's bit in a field's summaries when it is an ASCII letter or digit, else none.
quint64 summaryBit(QChar unit) {
    const char16_t code = unit.unicode();
    if (code >= u'0' && code <= u'9') {
        return quint64(1) << (code - u'0');
    }
    if (code >= u'a' && code <= u'z') {
        return quint64(1) << (10 + code - u'a');
    }
    return 0;
}

// Whitespace runs as one space, both ends trimmed; the very same string when it already is.
QString collapsed(const QString& text) {
    bool afterSpace = true;
    for (const QChar unit : text) {
        const bool space = isWhiteSpaceUnit(unit);
        if (space && (unit != u' ' || afterSpace)) {
            return unicode::collapseWhiteSpace(text);
        }
        afterSpace = space;
    }
    return afterSpace && !text.isEmpty() ? unicode::collapseWhiteSpace(text) : text;
}

void addField(PreparedThread& prepared, const QString& text, qint32 weight, ThreadSearch::Source source,
              std::optional<Date> date) {
    Field field;
    field.text = collapsed(text);
    field.weight = weight;
    field.source = source;
    field.date = date;
    field.hasSpace = field.text.contains(u' ');
    field.foldedBegin = static_cast<qint32>(prepared.folded.size());
    field.wordBegin = static_cast<qint32>(prepared.words.size());
    const QStringView fieldText = field.text;
    if (isAscii(fieldText)) {
        for (const QChar unit : fieldText) {
            prepared.folded += lowerAscii(unit);
        }
        forEachPiece(fieldText, [&](qsizetype start, qsizetype end, bool word) {
            if (word) {
                const auto from = static_cast<qint32>(start);
                const auto length = static_cast<qint32>(end - start);
                prepared.words.push_back({from, length, from, static_cast<qint32>(end), length});
            }
        });
    } else {
        field.mapBegin = static_cast<qint32>(prepared.origins.size());
        forEachPiece(fieldText, [&](qsizetype start, qsizetype end, bool word) {
            const qsizetype foldedStart = prepared.folded.size();
            appendFolded(fieldText.sliced(start, end - start), start, prepared.folded, &prepared.origins);
            if (word) {
                const QStringView foldedWord = QStringView(prepared.folded).sliced(foldedStart);
                prepared.words.push_back({static_cast<qint32>(foldedStart - field.foldedBegin),
                                          static_cast<qint32>(foldedWord.size()), static_cast<qint32>(start),
                                          static_cast<qint32>(end),
                                          static_cast<qint32>(characterCount(foldedWord))});
            }
        });
    }
    field.foldedEnd = static_cast<qint32>(prepared.folded.size());
    field.wordEnd = static_cast<qint32>(prepared.words.size());
    const QStringView folded = QStringView(prepared.folded).sliced(field.foldedBegin);
    for (const QChar unit : folded) {
        field.units |= summaryBit(unit);
    }
    for (const Word& word : std::span(prepared.words).subspan(field.wordBegin)) {
        if (word.foldedLength == 0) {
            continue;
        }
        const quint64 bit = summaryBit(folded[word.foldedStart]);
        field.wordStarts |= bit;
        field.oneUnitWords |= word.foldedLength == 1 ? bit : 0;
        // Folded from one normalisation segment, so each of its folded units came from the whole word.
        const bool oneSegment =
            field.mapBegin < 0 ? word.foldedLength == 1
                               : prepared.origins[field.mapBegin + word.foldedStart].start == word.start &&
                                     prepared.origins[field.mapBegin + word.foldedStart].end == word.end;
        if (oneSegment) {
            for (const QChar unit : folded.sliced(word.foldedStart, word.foldedLength)) {
                field.oneCharacterWords |= summaryBit(unit);
            }
        }
    }
    prepared.fields.push_back(std::move(field));
}

// One field of a prepared thread, with its folded text and words at hand.
struct FieldView {
    const PreparedThread& prepared;
    const Field& field;
    QStringView folded;
    std::span<const Word> words;

    FieldView(const PreparedThread& thread, const Field& searched)
        : prepared(thread)
        , field(searched)
        , folded(QStringView(thread.folded)
                     .sliced(searched.foldedBegin, searched.foldedEnd - searched.foldedBegin))
        , words(std::span(thread.words).subspan(searched.wordBegin, searched.wordEnd - searched.wordBegin)) {}

    // The units of the field's text that a non-empty run of folded units came from.
    TextRange sourceRange(qsizetype foldedStart, qsizetype foldedLength) const {
        if (field.mapBegin < 0) {
            return {foldedStart, foldedLength};
        }
        const qsizetype first = field.mapBegin + foldedStart;
        const qsizetype start = prepared.origins[first].start;
        return {start, prepared.origins[first + foldedLength - 1].end - start};
    }

    static TextRange wordRange(const Word& word) { return {word.start, word.end - word.start}; }

    bool startsWord(qsizetype position) const {
        const auto word = std::ranges::lower_bound(words, position, {}, &Word::start);
        return word != words.end() && word->start == position;
    }

    bool endsWord(qsizetype position) const {
        const auto word = std::ranges::lower_bound(words, position, {}, &Word::end);
        return word != words.end() && word->end == position;
    }
};

// `occurrence` is where the term first occurs in the field, as findOccurrences() found it.
Hit hitIn(const ThreadSearch::Term& term, const FieldView& view, Occurrence occurrence,
          bool nearWordPossible) {
    const QStringView needle = term.text;
    if (needle.isEmpty()) {
        // Only a word that folds to nothing equals an empty term; every word starts with it.
        const auto empty = std::ranges::find(view.words, 0, &Word::foldedLength);
        if (empty != view.words.end()) {
            return {4, &*empty};
        }
        return view.words.empty() ? Hit{} : Hit{3, &view.words.front()};
    }
    const qsizetype first = occurrence.plain;
    if (first >= 0) {
        // A word equal to the term or starting with it holds an occurrence of the term at its start, since
        // each word's folded text is a slice of the field's folded text; so no word before the first
        // occurrence can.
        const Word* prefix = nullptr;
        const auto from = std::ranges::lower_bound(view.words, first, {}, &Word::foldedStart);
        for (const Word& word : std::span(from, view.words.end())) {
            if (word.foldedLength < needle.size() ||
                !std::ranges::equal(needle, view.folded.sliced(word.foldedStart, needle.size()))) {
                continue;
            }
            if (word.foldedLength == needle.size()) {
                return {4, &word};
            }
            if (!prefix) {
                prefix = &word;
            }
        }
        const auto length = static_cast<qint32>(needle.size());
        return prefix ? Hit{3, nullptr, prefix->foldedStart, length}
                      : Hit{2, nullptr, static_cast<qint32>(first), length};
    }
    if (occurrence.spacedStart >= 0 && view.field.hasSpace) {
        return {2, nullptr, occurrence.spacedStart, occurrence.spacedEnd - occurrence.spacedStart};
    }
    if (term.count < ThreadSearch::shortestEditedWord || !nearWordPossible) {
        return {};
    }
    for (const Word& word : view.words) {
        if (word.count >= ThreadSearch::shortestEditedWord && std::abs(word.count - term.count) <= 1 &&
            isOneEditFrom(needle, term.count, view.folded.sliced(word.foldedStart, word.foldedLength),
                          word.count)) {
            return {1, &word};
        }
    }
    return {};
}

// The quality of the hit hitIn() finds for a term of one unit, told without a scan: such a term is too short
// for a typo, and with the spaces left out it occurs just where it occurs plainly. `bit` is its summary bit.
int summarizedQuality(quint64 bit, const Field& field) {
    if ((field.oneUnitWords & bit) != 0) {
        return 4;
    }
    if ((field.wordStarts & bit) != 0) {
        return 3;
    }
    return (field.units & bit) != 0 ? 2 : 0;
}

// The hit hitIn() finds for a term of one unit whose quality the summaries told: the first word that is the
// unit, or the first that starts with it, or else the unit's first occurrence.
Hit locatedHit(QChar unit, int quality, const FieldView& view) {
    if (quality == 2) {
        return {2, nullptr, static_cast<qint32>(view.folded.indexOf(unit)), 1};
    }
    for (const Word& word : view.words) {
        if (word.foldedLength > 0 && view.folded[word.foldedStart] == unit &&
            (quality == 3 || word.foldedLength == 1)) {
            return quality == 4 ? Hit{4, &word} : Hit{3, nullptr, word.foldedStart, 1};
        }
    }
    return {};
}

TextRange rangeOf(const Hit& hit, const FieldView& view) {
    return hit.word ? FieldView::wordRange(*hit.word) : view.sourceRange(hit.foldedStart, hit.foldedLength);
}

// Calls visit(field, hit) with the term's hit in each of the fields [begin, end).
template <typename Visit>
void forEachHit(const PreparedThread& prepared, qsizetype begin, qsizetype end,
                const ThreadSearch::Term& term, ThreadSearch::Reach::Term reach, Visit visit) {
    QVarLengthArray<Occurrence, 32> occurrences(end - begin);
    if (!term.text.isEmpty() && reach.text) {
        findOccurrences(prepared, begin, end, term.text, reach.spaced, occurrences);
    }
    for (qsizetype field = begin; field < end; ++field) {
        visit(field, hitIn(term, FieldView(prepared, prepared.fields[field]), occurrences[field - begin],
                           reach.nearWord));
    }
}

// The query where a word starts and where a word ends, tried at successive non-overlapping occurrences.
bool holdsPhrase(QStringView phrase, bool phraseIsAsciiWord, const FieldView& view) {
    if (phrase.isEmpty()) {
        return false;
    }
    if (phraseIsAsciiWord && view.field.mapBegin < 0) {
        // In ASCII text words are the maximal runs of letters and digits, so a phrase of such characters
        // starts and ends at word boundaries only where it is a whole word, and no overlapping occurrence
        // can hide that one.
        return std::ranges::any_of(view.words, [&](const Word& word) {
            return word.foldedLength == phrase.size() &&
                   view.folded.sliced(word.foldedStart).startsWith(phrase);
        });
    }
    for (qsizetype at = indexIn(view.folded, phrase, 0); at >= 0;
         at = indexIn(view.folded, phrase, at + phrase.size())) {
        const TextRange range = view.sourceRange(at, phrase.size());
        if (view.startsWord(range.location) && view.endsWord(range.end())) {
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
void forEachBetteringHit(const PreparedThread& prepared, const ThreadSearch::Term& term,
                         ThreadSearch::Reach::Term reach, Improves improves, Record record) {
    const qsizetype fieldCount = prepared.scoredFieldCount;
    QVarLengthArray<Occurrence, 32> occurrences(fieldCount);
    if (reach.text) {
        findPlainOccurrences(prepared, 0, fieldCount, term.text, occurrences);
    }
    auto visit = [&](qsizetype field, bool nearWordPossible) {
        record(field, hitIn(term, FieldView(prepared, prepared.fields[field]), occurrences[field],
                            nearWordPossible));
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
    if (spacedWanted && reach.spaced) {
        findSpacedOccurrences(prepared, 0, fieldCount, term.text, occurrences);
    }
    for (qsizetype field = 0; field < fieldCount; ++field) {
        const Occurrence& occurrence = occurrences[field];
        const bool spaced = occurrence.spacedStart >= 0 && prepared.fields[field].hasSpace;
        if (occurrence.plain < 0 && improves(spaced ? 2 : 1, field)) {
            visit(field, reach.nearWord);
        }
    }
}

// The hits of every term in every scored field, and what the best hit of each term adds up to.
struct Hits {
    qsizetype termCount = 0;
    QVarLengthArray<Hit, 64> byField; // [field * termCount + term]
    // For a term of one ASCII letter or digit, its summary bit: its hits are told by the fields' summaries
    // and worked out in full only where highlights are shown.
    QVarLengthArray<quint64, 8> termBits;
    qint64 qualitySum = 0;
    qint64 weightSum = 0;
    int lowestQuality = 4;

    std::span<const Hit> of(qsizetype field) const {
        return std::span(byField).subspan(field * termCount, termCount);
    }
};

// None when some term is found in no scored field. For a score alone (`bestOnly`), the fields where a term's
// hit could not better its best are left out: their hits are unknown or none.
std::optional<Hits> findHits(const PreparedThread& prepared, const ThreadSearch::Query& query,
                             const ThreadSearch::Reach& reach, bool bestOnly) {
    const qsizetype fieldCount = prepared.scoredFieldCount;
    Hits hits;
    hits.termCount = query.terms.size();
    hits.byField.resize(fieldCount * hits.termCount);
    hits.termBits.resize(hits.termCount);
    for (qsizetype term = 0; term < hits.termCount; ++term) {
        const ThreadSearch::Reach::Term termReach =
            reach.terms.isEmpty() ? ThreadSearch::Reach::Term{} : reach.terms[term];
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
        const QString& termText = query.terms[term].text;
        const quint64 bit = termText.size() == 1 ? summaryBit(termText.front()) : 0;
        hits.termBits[term] = bit;
        if (bit != 0) {
            for (qsizetype field = 0; field < fieldCount; ++field) {
                record(field, {termReach.text ? summarizedQuality(bit, prepared.fields[field]) : 0});
            }
        } else if (bestOnly && !termText.isEmpty()) {
            auto improves = [&](int quality, qsizetype field) {
                return quality > bestQuality ||
                       (quality == bestQuality && prepared.fields[field].weight > bestWeight);
            };
            forEachBetteringHit(prepared, query.terms[term], termReach, improves, record);
        } else {
            forEachHit(prepared, 0, fieldCount, query.terms[term], termReach, record);
        }
        if (bestQuality == 0) {
            return std::nullopt;
        }
        hits.qualitySum += bestQuality;
        hits.weightSum += bestWeight;
        hits.lowestQuality = std::min(hits.lowestQuality, bestQuality);
    }
    return hits;
}

bool isPhraseInSomeField(const PreparedThread& prepared, const ThreadSearch::Query& query, const Hits& hits) {
    const bool phraseIsAsciiWord = isAsciiWord(query.foldedText);
    // A query of one ASCII word is a phrase in an ASCII text just where the text holds it as a whole word,
    // which is what a hit of the best quality says.
    const bool phraseIsTerm =
        phraseIsAsciiWord && hits.termCount == 1 && query.terms[0].text == query.foldedText;
    for (qsizetype field = 0; field < prepared.scoredFieldCount; ++field) {
        const Field& searched = prepared.fields[field];
        const int quality = hits.of(field)[0].quality;
        bool phrase = false;
        if (phraseIsTerm && (quality == 0 || quality == 1)) {
            // The phrase is the term, and the field holds no plain occurrence of it.
            phrase = false;
        } else if (phraseIsTerm && hits.termBits[0] != 0) {
            // The term's unit is a phrase where it came from a whole word: only a word that is one character
            // (with its marks) folds to units that all came from that word.
            phrase = (searched.oneCharacterWords & hits.termBits[0]) != 0;
        } else if (phraseIsTerm && searched.mapBegin < 0 && quality != unknownQuality) {
            phrase = quality == 4;
        } else {
            phrase = holdsPhrase(query.foldedText, phraseIsAsciiWord, FieldView(prepared, searched));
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
QList<TextRange> hitRanges(const PreparedThread& prepared, const ThreadSearch::Query& query, const Hits& hits,
                           qsizetype field) {
    const FieldView view(prepared, prepared.fields[field]);
    QList<TextRange> ranges;
    for (qsizetype term = 0; term < hits.termCount; ++term) {
        Hit hit = hits.of(field)[term];
        if (hit.quality != 0 && hits.termBits[term] != 0) {
            hit = locatedHit(query.terms[term].text.front(), hit.quality, view);
        }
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
        return ThreadSearch::merged(hitRanges(prepared, query, hits, 0));
    }
    QList<TextRange> ranges;
    const FieldView view(prepared, prepared.fields[fieldCount]);
    for (const ThreadSearch::Term& term : query.terms) {
        forEachHit(prepared, fieldCount, fieldCount + 1, term, {}, [&](qsizetype, const Hit& hit) {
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
    , foldedText(folded(queryText)) {
    auto addTerm = [this](QStringView word) {
        const QString foldedWord = folded(word);
        terms.append({foldedWord, characterCount(foldedWord)});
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

ThreadSearch::PreparedThread ThreadSearch::prepare(const WorkThread& thread, const QList<WorkTag>& tags) {
    PreparedThread prepared;
    addField(prepared, thread.title, 50, Source::title, std::nullopt);
    addField(prepared, thread.currentStatus(), 40, Source::currentStatus, std::nullopt);
    QVarLengthArray<const ThreadEvent::Update*, 16> updates;
    for (const ThreadEvent& event : thread.timeline) {
        if (const ThreadEvent::Update* update = event.update()) {
            updates.append(update);
        }
    }
    for (qsizetype index = updates.size() - 2; index >= 0; --index) {
        const bool first = index == 0;
        addField(prepared, updates[index]->text, first && thread.title.isEmpty() ? 45 : 10,
                 first ? Source::firstStatus : Source::previousUpdate, updates[index]->timestamp);
    }
    for (const WorkTag& tag : tags) {
        if (thread.tagIDs.contains(tag.id)) {
            addField(prepared, tag.name, 30, Source::tag, std::nullopt);
        }
    }
    for (const ThreadReference& place : thread.references) {
        addField(prepared, place.label, 20, Source::place, place.addedAt);
        addField(prepared, place.value.value_or(QString()), 15, Source::placeValue, place.addedAt);
    }
    prepared.scoredFieldCount = std::ssize(prepared.fields);
    if (thread.title.isEmpty()) {
        addField(prepared, thread.displayTitle(), 0, Source::title, std::nullopt);
    }
    return prepared;
}

std::optional<qint64> ThreadSearch::score(const PreparedThread& prepared, const Query& query) {
    return score(prepared, query, Reach());
}

std::optional<qint64> ThreadSearch::score(const PreparedThread& prepared, const Query& query,
                                          const Reach& reach) {
    const std::optional<Hits> hits = findHits(prepared, query, reach, true);
    if (!hits) {
        return std::nullopt;
    }
    return scoreOf(*hits, reach.phrase && isPhraseInSomeField(prepared, query, *hits));
}

std::optional<ThreadMatch> ThreadSearch::match(const WorkThread& thread, const QList<WorkTag>& tags,
                                               const Query& query) {
    return match(thread, prepare(thread, tags), query);
}

std::optional<ThreadMatch> ThreadSearch::match(const WorkThread& thread, const PreparedThread& prepared,
                                               const Query& query) {
    const std::optional<Hits> hits = findHits(prepared, query, Reach(), false);
    if (!hits) {
        return std::nullopt;
    }
    const std::optional<qsizetype> subtitleHit = subtitleFieldOf(prepared, *hits);
    // Without a hit past the title, the current status stands under it.
    const qsizetype subtitleField = subtitleHit.value_or(1);
    const Field& subtitle = prepared.fields[subtitleField];
    auto [excerptText, excerptRanges] =
        excerpt(subtitle.text, hitRanges(prepared, query, *hits, subtitleField));

    ThreadMatch match;
    match.thread = thread;
    match.subtitle = std::move(excerptText);
    match.matchedAt = subtitle.date;
    match.score = scoreOf(*hits, isPhraseInSomeField(prepared, query, *hits));
    if (subtitleHit) {
        match.matchSource = sourceName(subtitle.source);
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
