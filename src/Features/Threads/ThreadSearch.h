#pragma once

#include "Features/Threads/ThreadModels.h"
#include "Foundation/Date.h"
#include "Foundation/TextRange.h"

#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <optional>
#include <utility>
#include <vector>

namespace vorla {

// Whether one thread matches a typed query, how well, what to show under its title and what to highlight.
// Words are compared case- and diacritic-folded; every range refers to UTF-16 units of the unfolded text.
class ThreadSearch {
public:
    struct Term {
        QString text;        // folded
        qsizetype count = 0; // characters (grapheme clusters) of `text`
    };

    struct Query {
        explicit Query(const QString& text);

        QString text;
        QString foldedText;
        QList<Term> terms;
    };

    enum class Source { title, currentStatus, firstStatus, previousUpdate, tag, place, placeValue };
    static QString sourceName(Source source);

    // The searchable texts of one thread, split into words and folded once. A match computed from a kept
    // PreparedThread is identical to one computed afresh, as long as the thread and the tags are the same.
    struct PreparedThread {
        struct Word {
            qint32 foldedStart; // relative to the field's folded text
            qint32 foldedLength;
            qint32 start; // UTF-16 range in the field's text
            qint32 end;
            qint32 count; // characters of the folded word
        };
        struct Field {
            QString text; // white space collapsed; highlights refer to this
            qint32 foldedBegin = 0;
            qint32 foldedEnd = 0;
            // Index into origins of this field's first folded unit; -1 when the folded text
            // is the lower-cased ASCII text, whose positions are the text's own.
            qint32 mapBegin = -1;
            qint32 wordBegin = 0;
            qint32 wordEnd = 0;
            qint32 weight = 0;
            Source source = Source::title;
            std::optional<Date> date;
            bool hasSpace = false;
            // One bit for each ASCII letter and digit (folded): among the folded units, first in a word, a
            // word by itself, and folded from a word of a single character and its marks. Enough to tell how
            // well a term of one such unit matches the field, and whether it is a phrase there.
            quint64 units = 0;
            quint64 wordStarts = 0;
            quint64 oneUnitWords = 0;
            quint64 oneCharacterWords = 0;
        };

        // The scored fields in order, then, for an untitled thread, the display title used for highlights.
        std::vector<Field> fields;
        qsizetype scoredFieldCount = 0;
        QString folded;
        // For each folded unit of a non-ASCII field, the UTF-16 units of the field's text it came from.
        struct Origin {
            qint32 start;
            qint32 end;
        };
        std::vector<Origin> origins;
        std::vector<Word> words;
    };

    static PreparedThread prepare(const WorkThread& thread, const QList<WorkTag>& tags);

    // What an index has ruled out for one thread, so matching skips the scans that would find nothing: per
    // term, an occurrence in its folded texts (plain or with their spaces left out), one that crosses a space
    // and a word one edit away; and an occurrence of the whole query. Nothing is ruled out by default.
    struct Reach {
        struct Term {
            bool text = true;
            bool spaced = true;
            bool nearWord = true;
        };
        QVarLengthArray<Term, 8> terms; // one per query term, or empty
        bool phrase = true;
    };

    // Listing a thread takes only its score; what its row shows is built by match() for the rows on screen.
    // Both give the same score. None when some term is found in no field of the thread. `prepared` must come
    // from prepare() with this thread and the tags the caller means, and `reach` may rule out only what the
    // thread's scored texts really lack.
    static std::optional<qint64> score(const PreparedThread& prepared, const Query& query);
    static std::optional<qint64> score(const PreparedThread& prepared, const Query& query,
                                       const Reach& reach);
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
