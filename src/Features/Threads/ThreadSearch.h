#pragma once

#include "Features/Threads/ThreadModels.h"
#include "Foundation/Date.h"
#include "Foundation/TextRange.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <expected>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vorla {

// Whether one thread matches a typed query, how well, what to show under its title and what to highlight.
// Words are compared case- and diacritic-folded; every range refers to UTF-16 units of the unfolded text.
class ThreadSearch {
public:
    struct Term {
        QString text;           // folded
        QByteArray utf8;        // `text` as UTF-8, as the prepared texts hold it
        qsizetype count = 0;    // characters (grapheme clusters) of `text`
        bool isWordRun = false; // non-empty, of word characters only
    };

    struct Query {
        explicit Query(const QString& text);

        QString text;
        QString foldedText;
        QByteArray foldedUtf8;
        QList<Term> terms;
    };

    enum class Source : quint8 { title, currentStatus, firstStatus, previousUpdate, tag, place, placeValue };
    static QString sourceName(Source source);

    // The searchable texts of one thread, folded once into one UTF-8 buffer. A match computed from a kept
    // PreparedThread is identical to one computed afresh, as long as the thread and the tags are the same.
    //
    // A field's words are the runs of word characters of its folded text, and a phrase there starts and ends
    // where a word does, unless folding moved a boundary (a ligature or "ß" at a word's edge, a mark that
    // folds to nothing): only such a field, and every field that is not ASCII when prepared for details,
    // keeps a layout of its words and of the text units each folded byte came from.
    struct PreparedThread {
        struct Word {
            qint32 foldedStart; // bytes, relative to the field's folded text
            qint32 foldedLength;
            qint32 start; // UTF-16 range in the field's text
            qint32 end;
            qint32 count; // characters of the folded word
        };
        struct Origin {
            qint32 start;
            qint32 end;
        };
        struct Layout {
            qint32 wordBegin = 0;
            qint32 wordEnd = 0;
            qint32 originBegin = 0; // one origin per folded byte of the field
        };
        struct Field {
            qint32 foldedBegin = 0;
            qint32 foldedEnd = 0;
            qint16 layout = -1; // index into layouts; -1 when the words are the folded text's runs
            qint8 weight = 0;
            Source source = Source::title;
            bool hasSpace = false;
        };
        // What a row shows of a field: only prepared for details.
        struct FieldText {
            QString text; // white space collapsed; highlights refer to this
            std::optional<Date> date;
        };

        // The scored fields in order, then, for an untitled thread prepared for details, the display title
        // used for highlights.
        std::vector<Field> fields;
        qsizetype scoredFieldCount = 0;
        QByteArray folded;
        std::vector<Layout> layouts;
        std::vector<Word> words;
        std::vector<Origin> origins;
        std::vector<FieldText> texts;
        // A Bloom filter of the scored words of one or two folded bytes: a short term that is none of them
        // cannot hit a whole word, so its search stops at the best word start.
        quint64 shortWords = 0;
    };

    // For details (match()), or only as much as score() needs, which keeps many threads in little memory.
    enum class Preparation { details, scoring };
    static PreparedThread prepare(const WorkThread& thread, const QList<WorkTag>& tags,
                                  Preparation preparation = Preparation::details);

    // Per term of a query, the words one edit away from it among all the words long enough for that rule in
    // the threads being scored (UTF-8, folded). With them, scoring looks words up instead of comparing.
    using NearWords = QList<QSet<QByteArray>>;

    // Calls visit(word, count) for each word of the scored fields long enough for the one-edit rule, with its
    // count of characters.
    static void forEachEditableWord(const PreparedThread& prepared,
                                    const std::function<void(QByteArrayView, qsizetype)>& visit);

    // Listing a thread takes only its score; what its row shows is built by match() for the rows on screen.
    // Both give the same score. None when some term is found in no field of the thread. `prepared` must come
    // from prepare() with this thread and the tags the caller means; `nearWords`, when given, must hold
    // every word of the thread one edit from each term.
    static std::optional<qint64> score(const PreparedThread& prepared, const Query& query,
                                       const NearWords* nearWords = nullptr);
    // The same score or, instead of none, the index of the first term that no field holds.
    static std::expected<qint64, qsizetype> scoreOrMissedTerm(const PreparedThread& prepared,
                                                              const Query& query, const NearWords* nearWords);
    static std::optional<ThreadMatch> match(const WorkThread& thread, const QList<WorkTag>& tags,
                                            const Query& query);
    static std::optional<ThreadMatch> match(const WorkThread& thread, const PreparedThread& prepared,
                                            const Query& query);

    // ASCII text lower-cased; other text case-folded with its diacritics removed.
    static QString folded(QStringView text);
    // Words and terms shorter than this (in characters) are never taken for one another with a typo.
    static constexpr qsizetype shortestEditedWord = 4;
    // On characters (grapheme clusters): one substitution, insertion, deletion or swap of neighbours.
    static bool isOneEditApart(QStringView first, QStringView second);
    // Sorted by location, overlapping and touching ranges united.
    static QList<TextRange> merged(QList<TextRange> ranges);
    // At most 140 characters of the text around the first range, with "…" where it was cut.
    static std::pair<QString, QList<TextRange>> excerpt(const QString& text, const QList<TextRange>& ranges);
};

} // namespace vorla
