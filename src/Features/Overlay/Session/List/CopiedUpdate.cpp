/*
 * Builds the text in one pass over the matches for each section, in the order of
 * allThreadSections, keeping the order of the matches within a section. Each thread becomes a
 * dashed entry under its section's heading, and a blank line parts the groups.
 */
#include "Features/Overlay/Session/List/CopiedUpdate.h"

#include "Foundation/Unicode.h"

#include <QRegularExpression>
#include <algorithm>

namespace vorla {

namespace {

// "Title: status", or the status alone when it says the same words as the title.
QString entryText(const WorkThread& thread) {
    const QString title = thread.displayTitle().trimmed();
    const QString status = thread.currentStatus().trimmed();
    if (status.isEmpty()) {
        return title;
    }
    // Compared word by word, so different spacing, line breaks or Unicode forms still count as the
    // same words; a differing number of words does not.
    if (std::ranges::equal(unicode::splitOnWhiteSpace(title), unicode::splitOnWhiteSpace(status),
                           unicode::canonicallyEqual)) {
        return status;
    }
    return title + QStringLiteral(": ") + status;
}

// Continuation lines sit two blanks in, under the text after the dash; blank lines stay.
QString entry(const WorkThread& thread) {
    // The pair \r\n comes first so that it counts as one break; matched singly, it would leave an
    // extra blank line in the entry.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\n\v\f\r\u0085\u2028\u2029]"));
    return QStringLiteral("- ") + entryText(thread).split(lineBreak).join(QStringLiteral("\n  "));
}

} // namespace

QString CopiedUpdate::text(const QList<ListedThread>& matches) {
    QStringList groups;
    for (const ThreadSection section : allThreadSections) {
        QStringList lines;
        for (const ListedThread& match : matches) {
            if (match.section() == section) {
                lines.append(entry(match.thread()));
            }
        }
        // A section without threads gets no heading, and with no matches at all the result is
        // empty.
        if (lines.isEmpty()) {
            continue;
        }
        switch (section) {
        case ThreadSection::yourTurn:
            lines.prepend(QStringLiteral("My turn"));
            break;
        case ThreadSection::waiting:
            lines.prepend(QStringLiteral("Waiting"));
            break;
        case ThreadSection::resolved:
            lines.prepend(QStringLiteral("Resolved"));
            break;
        }
        groups.append(lines.join(u'\n'));
    }
    return groups.join(QStringLiteral("\n\n"));
}

} // namespace vorla
