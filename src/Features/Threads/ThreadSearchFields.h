#pragma once

#include "Features/Threads/TextCharacters.h"
#include "Features/Threads/ThreadSearch.h"
#include "Features/Threads/ThreadSearchOccurrences.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

// How the search reads one field of a prepared thread: its words (the runs of word characters of its folded
// text, or those its layout lists), where they start and end, and the whole-word hits of a term.
namespace vorla::searchtext {

using PreparedThread = ThreadSearch::PreparedThread;
using Field = PreparedThread::Field;
using Word = PreparedThread::Word;
using Origin = PreparedThread::Origin;
using Layout = PreparedThread::Layout;

// Where a hit lies is kept as folded bytes, and turned into a range of the text only for the few fields whose
// highlights are shown.
struct Hit {
    int quality = 0; // 4 exact word, 3 word prefix, 2 substring, 1 one edit away, 0 no hit
    qint32 foldedStart = 0;
    qint32 foldedLength = 0;
    qint32 word = -1; // the word of the field's layout that the hit is, whole
};

inline bool isWordAt(std::string_view text, qsizetype index) {
    qsizetype length = 0;
    return isWordCodePoint(codePointAt(text, index, length));
}

// Where a run of word characters of a folded text starts, and where one ends.
inline bool runStartsAt(std::string_view text, qsizetype at) {
    return at < std::ssize(text) && isWordAt(text, at) &&
           (at == 0 || !isWordCodePoint(codePointBefore(text, at)));
}

inline bool runEndsAt(std::string_view text, qsizetype end) {
    return end > 0 && isWordCodePoint(codePointBefore(text, end)) &&
           (end == std::ssize(text) || !isWordAt(text, end));
}

// Calls visit(start, end) for each run of word characters, in order, until it returns true; tells whether
// one did.
template <typename Visit> inline bool forEachRun(std::string_view text, Visit visit) {
    const auto size = std::ssize(text);
    qsizetype index = 0;
    qsizetype length = 0;
    while (index < size) {
        while (index < size && !isWordCodePoint(codePointAt(text, index, length))) {
            index += length;
        }
        if (index == size) {
            return false;
        }
        const qsizetype start = index;
        while (index < size && isWordCodePoint(codePointAt(text, index, length))) {
            index += length;
        }
        if (visit(start, index)) {
            return true;
        }
    }
    return false;
}

inline qsizetype utf8CharacterCount(std::string_view word) {
    const bool ascii =
        std::ranges::all_of(word, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    return ascii ? std::ssize(word)
                 : searchtext::characterCount(QString::fromUtf8(word.data(), std::ssize(word)));
}

inline bool holdsWordStart(std::span<const Word> words, qint32 position) {
    const auto word = std::ranges::lower_bound(words, position, {}, &Word::start);
    return word != words.end() && word->start == position;
}

inline bool holdsWordEnd(std::span<const Word> words, qint32 position) {
    const auto word = std::ranges::lower_bound(words, position, {}, &Word::end);
    return word != words.end() && word->end == position;
}

// One field of a prepared thread, with its folded text and words at hand.
struct FieldView {
    const PreparedThread& prepared;
    const Field& field;
    std::string_view folded;
    const Layout* layout; // none when the words are the folded text's runs
    std::span<const Word> words;

    FieldView(const PreparedThread& thread, const Field& searched)
        : prepared(thread)
        , field(searched)
        , folded(
              bytesOf(thread.folded).substr(searched.foldedBegin, searched.foldedEnd - searched.foldedBegin))
        , layout(searched.layout >= 0 ? &thread.layouts[searched.layout] : nullptr)
        , words(layout
                    ? std::span(thread.words).subspan(layout->wordBegin, layout->wordEnd - layout->wordBegin)
                    : std::span<const Word>()) {}

    qint32 indexOf(const Word& word) const { return static_cast<qint32>(&word - prepared.words.data()); }

    // The units of the field's text that a non-empty run of folded bytes came from. A field without a layout
    // was ASCII when it was prepared for details, byte for unit.
    TextRange sourceRange(qsizetype foldedStart, qsizetype foldedLength) const {
        if (!layout) {
            return {foldedStart, foldedLength};
        }
        const Origin* origins = prepared.origins.data() + layout->originBegin;
        const qsizetype start = origins[foldedStart].start;
        return {start, origins[foldedStart + foldedLength - 1].end - start};
    }

    // Whether the folded bytes [at, at + length) start where a word of the text starts and end where one
    // ends.
    bool isPhraseAt(qsizetype at, qsizetype length) const {
        if (!layout) {
            return runStartsAt(folded, at) && runEndsAt(folded, at + length);
        }
        const TextRange range = sourceRange(at, length);
        return holdsWordStart(words, static_cast<qint32>(range.location)) &&
               holdsWordEnd(words, static_cast<qint32>(range.end()));
    }

    // The hit of a word that holds the needle at its start `at`: equal to it (4) or longer (3); or none. A
    // needle with other than word characters is held by no run.
    Hit wordHitAt(qsizetype at, qsizetype length, bool needleIsRun) const {
        const auto start = static_cast<qint32>(at);
        const auto size = static_cast<qint32>(length);
        if (!layout) {
            if (!needleIsRun || !runStartsAt(folded, at)) {
                return {};
            }
            return {runEndsAt(folded, at + length) ? 4 : 3, start, size};
        }
        int quality = 0;
        for (auto word = std::ranges::lower_bound(words, start, {}, &Word::foldedStart);
             word != words.end() && word->foldedStart == start; ++word) {
            if (word->foldedLength == size) {
                return {4, start, size, indexOf(*word)};
            }
            quality = word->foldedLength > size ? 3 : quality;
        }
        return {quality, start, size};
    }

    // Calls visit(hit, count) with each word as a whole hit of this quality, and its count of characters
    // where the layout knows it, in order, until it returns true; tells whether it did.
    template <typename Visit> bool forEachWord(int quality, Visit visit) const {
        if (!layout) {
            return forEachRun(folded, [&](qsizetype start, qsizetype end) {
                return visit(Hit{quality, static_cast<qint32>(start), static_cast<qint32>(end - start)},
                             std::optional<qsizetype>());
            });
        }
        return std::ranges::any_of(words, [&](const Word& word) {
            return visit(Hit{quality, word.foldedStart, word.foldedLength, indexOf(word)},
                         std::optional<qsizetype>(word.count));
        });
    }
};

// The bit of a word of one or two bytes in PreparedThread::shortWords.
inline quint64 shortWordBit(std::string_view word) {
    const auto first = static_cast<quint8>(word[0]);
    const quint32 key =
        word.size() == 1 ? first : (0x10000U | quint32(first) << 8 | static_cast<quint8>(word[1]));
    return quint64(1) << ((key * 0x9E37'79B1U) >> 26);
}

inline bool isShort(std::string_view text) {
    return !text.empty() && text.size() <= 2;
}

// Whether a term can hit a whole word of the thread.
inline bool mayBeAWord(const PreparedThread& prepared, std::string_view term) {
    return !isShort(term) || (prepared.shortWords & shortWordBit(term)) != 0;
}

} // namespace vorla::searchtext
