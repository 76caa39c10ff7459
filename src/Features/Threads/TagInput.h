#pragma once

#include "Foundation/TextRange.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorla {

// The one hashtag syntax of the app: a "#" at the start of the text or after white space or an opening
// bracket, followed by letters, marks, numbers, "_" and "-". Parsing a typed title yields the title
// without its hashtags and the tag names they carried.
struct TagInput {
    QString title;
    QStringList tagNames;

    // The name in its stored form (composed, lower-cased, without "#"), or none when the text is no tag name.
    static std::optional<QString> normalizedName(const QString& text);

    // Where the text's hashtags are, "#" included, in text order.
    static QList<TextRange> ranges(const QString& text);

    static TagInput parse(const QString& text);

    friend bool operator==(const TagInput&, const TagInput&) = default;
};

} // namespace vorla
