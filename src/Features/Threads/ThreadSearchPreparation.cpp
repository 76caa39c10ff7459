#include "Features/Threads/TextFolding.h"
#include "Features/Threads/ThreadSearch.h"
#include "Features/Threads/ThreadSearchFields.h"
#include "Foundation/Unicode.h"

#include <QVarLengthArray>
#include <algorithm>

// Folding a thread's texts into the form the search reads.
namespace vorla {

using namespace searchtext;

namespace {

// Whitespace runs as one space, both ends trimmed; the very same string when it already is.
QString collapsed(const QString& text) {
    return unicode::isWhiteSpaceCollapsed(text) ? text : unicode::collapseWhiteSpace(text);
}

// The units of a text folded piece by piece, with its words, and for each unit the units it came from.
struct FoldedUnits {
    QString text;
    std::vector<Origin> origins;
    std::vector<Word> words; // folded ranges in units
};

FoldedUnits foldedUnits(QStringView text) {
    FoldedUnits folded;
    folded.text.reserve(text.size());
    forEachPiece(text, [&](qsizetype start, qsizetype end, bool word) {
        const qsizetype foldedStart = folded.text.size();
        appendFolded(text.sliced(start, end - start), start, folded.text, &folded.origins);
        if (word) {
            const QStringView foldedWord = QStringView(folded.text).sliced(foldedStart);
            folded.words.push_back({static_cast<qint32>(foldedStart), static_cast<qint32>(foldedWord.size()),
                                    static_cast<qint32>(start), static_cast<qint32>(end),
                                    static_cast<qint32>(searchtext::characterCount(foldedWord))});
        }
    });
    return folded;
}

// Whether words start or end at positions asked for in rising order, as the units of a text ask: a cursor
// moves on where a search per unit would start over. A position lower than the last one starts the cursor
// afresh.
class WordEdges {
public:
    explicit WordEdges(std::span<const Word> words)
        : m_words(words) {}

    bool startsAt(qint32 position) { return at(position, &Word::start, m_start); }
    bool endsAt(qint32 position) { return at(position, &Word::end, m_end); }

private:
    struct Cursor {
        std::size_t next = 0;
        qint32 last = 0;
    };

    bool at(qint32 position, qint32 Word::*edge, Cursor& cursor) const {
        if (position < cursor.last) {
            cursor.next = 0;
        }
        cursor.last = position;
        while (cursor.next < m_words.size() && m_words[cursor.next].*edge < position) {
            ++cursor.next;
        }
        return cursor.next < m_words.size() && m_words[cursor.next].*edge == position;
    }

    std::span<const Word> m_words;
    Cursor m_start;
    Cursor m_end;
};

// Whether the folded text's runs of word characters are the field's words, and a phrase starts and ends
// where a run does just where, mapped back to the text, it starts and ends where a word does: then the field
// needs no layout. `words` are in bytes; `unitOffsets` tells where each folded unit's code point lies in
// `text`.
bool runsAreWords(std::string_view text, const FoldedUnits& folded, std::span<const Word> words,
                  std::span<const qint32> unitOffsets) {
    std::size_t next = 0;
    const bool differ = forEachRun(text, [&](qsizetype start, qsizetype end) {
        const bool same = next < words.size() && words[next].foldedStart == start &&
                          words[next].foldedLength == end - start;
        ++next;
        return !same;
    });
    if (differ || next != words.size()) {
        return false;
    }
    WordEdges unitWords(folded.words); // same starts and ends in the text
    for (qsizetype unit = 0, size = std::ssize(folded.origins); unit < size;) {
        qsizetype last = unit;
        while (last + 1 < size && unitOffsets[last + 1] == unitOffsets[unit]) {
            ++last; // the low surrogate of a pair
        }
        const qint32 at = unitOffsets[unit];
        if (runStartsAt(text, at) != unitWords.startsAt(folded.origins[unit].start) ||
            runEndsAt(text, unitOffsets[last + 1]) != unitWords.endsAt(folded.origins[last].end)) {
            return false;
        }
        unit = last + 1;
    }
    return true;
}

// Folds a text that is not ASCII into the prepared bytes, keeping a layout where the runs do not tell its
// words or when details are wanted.
void appendFoldedText(PreparedThread& prepared, Field& field, QStringView text,
                      ThreadSearch::Preparation preparation) {
    const FoldedUnits units = foldedUnits(text);
    std::vector<qint32> unitOffsets;
    const auto begin = static_cast<qint32>(prepared.folded.size());
    appendUtf8(units.text, prepared.folded, &unitOffsets);
    for (qint32& offset : unitOffsets) {
        offset -= begin;
    }
    std::vector<Word> words = units.words;
    for (Word& word : words) {
        const qint32 end = unitOffsets[word.foldedStart + word.foldedLength];
        word.foldedStart = unitOffsets[word.foldedStart];
        word.foldedLength = end - word.foldedStart;
    }
    if (preparation == ThreadSearch::Preparation::scoring &&
        runsAreWords(bytesOf(prepared.folded).substr(begin), units, words, unitOffsets)) {
        return;
    }
    field.layout = static_cast<qint16>(prepared.layouts.size());
    prepared.layouts.push_back({static_cast<qint32>(prepared.words.size()),
                                static_cast<qint32>(prepared.words.size() + words.size()),
                                static_cast<qint32>(prepared.origins.size())});
    prepared.words.insert(prepared.words.end(), words.begin(), words.end());
    for (std::size_t unit = 0, size = units.origins.size(); unit < size;) {
        std::size_t next = unit + 1;
        while (next < size && unitOffsets[next] == unitOffsets[unit]) {
            ++next; // the low surrogate of a pair
        }
        prepared.origins.insert(prepared.origins.end(), unitOffsets[next] - unitOffsets[unit],
                                {units.origins[unit].start, units.origins[next - 1].end});
        unit = next;
    }
}

void appendLowerAscii(QStringView text, QByteArray& out) {
    const qsizetype begin = out.size();
    out.resize(begin + text.size());
    std::ranges::transform(text, out.begin() + begin,
                           [](QChar unit) { return static_cast<char>(lowerAscii(unit).unicode()); });
}

void addField(PreparedThread& prepared, const QString& text, qint32 weight, ThreadSearch::Source source,
              std::optional<Date> date, ThreadSearch::Preparation preparation) {
    const QString fieldText = collapsed(text);
    Field field;
    field.weight = static_cast<qint8>(weight);
    field.source = source;
    field.hasSpace = fieldText.contains(u' ');
    field.foldedBegin = static_cast<qint32>(prepared.folded.size());
    if (isAscii(fieldText)) {
        appendLowerAscii(fieldText, prepared.folded);
    } else {
        appendFoldedText(prepared, field, fieldText, preparation);
    }
    field.foldedEnd = static_cast<qint32>(prepared.folded.size());
    prepared.fields.push_back(field);
    if (preparation == ThreadSearch::Preparation::details) {
        prepared.texts.push_back({fieldText, date});
    }
}

// Of the texts a thread's fields are folded from, about how many units.
qsizetype textSize(const WorkThread& thread, const QList<WorkTag>& tags) {
    qsizetype size = thread.title.size();
    for (const ThreadEvent& event : thread.timeline) {
        size += event.update() ? event.update()->text.size() : 0;
    }
    for (const WorkTag& tag : tags) {
        size += thread.tagIDs.contains(tag.id) ? tag.name.size() : 0;
    }
    for (const ThreadReference& place : thread.references) {
        size += place.label.size() + place.value.value_or(QString()).size();
    }
    return size;
}

} // namespace

ThreadSearch::PreparedThread ThreadSearch::prepare(const WorkThread& thread, const QList<WorkTag>& tags,
                                                   Preparation preparation) {
    PreparedThread prepared;
    prepared.folded.reserve(textSize(thread, tags));
    auto add = [&](const QString& text, qint32 weight, Source source, std::optional<Date> date) {
        addField(prepared, text, weight, source, date, preparation);
    };
    add(thread.title, 50, Source::title, std::nullopt);
    add(thread.currentStatus(), 40, Source::currentStatus, std::nullopt);
    QVarLengthArray<const ThreadEvent::Update*, 16> updates;
    for (const ThreadEvent& event : thread.timeline) {
        if (const ThreadEvent::Update* update = event.update()) {
            updates.append(update);
        }
    }
    for (qsizetype index = updates.size() - 2; index >= 0; --index) {
        const bool first = index == 0;
        add(updates[index]->text, first && thread.title.isEmpty() ? 45 : 10,
            first ? Source::firstStatus : Source::previousUpdate, updates[index]->timestamp);
    }
    for (const WorkTag& tag : tags) {
        if (thread.tagIDs.contains(tag.id)) {
            add(tag.name, 30, Source::tag, std::nullopt);
        }
    }
    for (const ThreadReference& place : thread.references) {
        add(place.label, 20, Source::place, place.addedAt);
        add(place.value.value_or(QString()), 15, Source::placeValue, place.addedAt);
    }
    prepared.scoredFieldCount = std::ssize(prepared.fields);
    for (const Field& field : prepared.fields) {
        const FieldView view(prepared, field);
        view.forEachWord(0, [&](const Hit& hit, std::optional<qsizetype>) {
            const std::string_view word = view.folded.substr(hit.foldedStart, hit.foldedLength);
            prepared.shortWords |= isShort(word) ? shortWordBit(word) : 0;
            return false;
        });
    }
    if (preparation == Preparation::details && thread.title.isEmpty()) {
        add(thread.displayTitle(), 0, Source::title, std::nullopt);
    }
    // Kept for as long as the thread stays the same, so without room to grow.
    prepared.folded.squeeze();
    prepared.fields.shrink_to_fit();
    return prepared;
}

void ThreadSearch::forEachEditableWord(const PreparedThread& prepared,
                                       const std::function<void(QByteArrayView, qsizetype)>& visit) {
    for (qsizetype field = 0; field < prepared.scoredFieldCount; ++field) {
        const FieldView view(prepared, prepared.fields[field]);
        view.forEachWord(1, [&](const Hit& hit, std::optional<qsizetype> knownCount) {
            const std::string_view word = view.folded.substr(hit.foldedStart, hit.foldedLength);
            // Words shorter in bytes are shorter in characters too.
            if (std::ssize(word) >= shortestEditedWord) {
                const qsizetype count = knownCount ? *knownCount : utf8CharacterCount(word);
                if (count >= shortestEditedWord) {
                    visit(QByteArrayView(word.data(), std::ssize(word)), count);
                }
            }
            return false;
        });
    }
}

} // namespace vorla
