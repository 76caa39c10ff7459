#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace vorla {

// One piece of text inside a Markdown link (inline, reference or autolink), with the link it belongs to.
// A link whose text changes formatting part-way yields one run per piece.
struct MarkdownLinkRun {
    QString text;
    QUrl link;

    friend bool operator==(const MarkdownLinkRun&, const MarkdownLinkRun&) = default;
};

// Reads pasted text as CommonMark and reports the text runs that carry a link, in text order. Entities and
// backslash escapes are resolved by the parser, in link targets and in text alike.
class MarkdownLinks {
public:
    static QList<MarkdownLinkRun> runs(const QString& markdown);
};

} // namespace vorla
