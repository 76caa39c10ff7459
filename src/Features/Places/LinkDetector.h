#pragma once

#include "Foundation/TextRange.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace vorla {

// A link found in running text, with the UTF-16 range of the text it was read from.
struct DetectedLink {
    TextRange range;
    QUrl url;

    friend bool operator==(const DetectedLink&, const DetectedLink&) = default;
};

// Finds what people paste as links in prose: "scheme://" links (web, ftp and other applications'),
// bare "www." hosts (read as http) and e-mail addresses (read as mailto). Punctuation that ends a sentence
// and closing brackets that open nowhere inside the link are left out, so "(see https://a.example/x)."
// yields https://a.example/x.
class LinkDetector {
public:
    static QList<DetectedLink> links(const QString& text);
};

} // namespace vorla
