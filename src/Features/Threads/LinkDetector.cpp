/*
 * Finds links in plain text and returns the range of each with its URL. One regular expression
 * proposes matches for a scheme, a www host or a mail address; mail matches are kept whole, while
 * the other two lose trailing prose punctuation and are then judged by QUrl. A prefix added for
 * the URL, such as mailto:, is not counted in the range, which covers only characters of the text.
 */
#include "Features/Threads/LinkDetector.h"

#include <QRegularExpression>
#include <QStringView>

namespace vorla {
namespace {

// A link never starts inside a word, an address or a number.
const QRegularExpression& linkExpression() {
    static const QRegularExpression expression(
        QStringLiteral(
            "(?<![\\p{L}\\p{N}_@.%+-])(?:"
            "(?<scheme>[A-Za-z][A-Za-z0-9+.-]*://[^\\s<>\"]+)"
            "|(?<www>www\\.[^\\s<>\"]+)"
            "|(?<mail>(?:mailto:)?[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,})"
            ")"),
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
    return expression;
}

constexpr qsizetype wwwPrefixLength = 4;

// Needs a non-empty text. A path ending in x_(y) has one bracket of each kind and keeps it, while
// one ending in x) has no opening bracket and loses it.
bool hasUnmatchedClosingBracket(QStringView text) {
    const QChar last = text.back();
    const QChar opening = last == u')' ? u'(' : last == u']' ? u'[' : last == u'}' ? u'{' : QChar();
    return !opening.isNull() && text.count(opening) < text.count(last);
}

// Sentence punctuation and quotes after a link belong to the prose around it.
qsizetype trimmedLinkLength(QStringView text) {
    static const QStringView trailingPunctuation = u".,;:!?'\u2019\u201D*";
    // One character goes per pass because each removal can expose another: "x)." loses the full
    // stop, then the bracket.
    while (!text.isEmpty() &&
           (trailingPunctuation.contains(text.back()) || hasUnmatchedClosingBracket(text))) {
        text.chop(1);
    }
    return text.size();
}

bool isWebScheme(const QString& scheme) {
    return scheme == u"http" || scheme == u"https" || scheme == u"ftp";
}

} // namespace

QList<DetectedLink> LinkDetector::links(const QString& text) {
    QList<DetectedLink> links;
    for (const QRegularExpressionMatch& match : linkExpression().globalMatch(text)) {
        const qsizetype start = match.capturedStart(0);
        QString linkText;
        if (match.hasCaptured(u"mail")) {
            linkText = match.captured(0);
            if (!linkText.startsWith(u"mailto:", Qt::CaseInsensitive)) {
                linkText.prepend(QStringLiteral("mailto:"));
            }
            links.append({{start, match.capturedLength(0)}, QUrl(linkText)});
            continue;
        }
        const qsizetype length = trimmedLinkLength(match.capturedView(0));
        linkText = text.sliced(start, length);
        if (match.hasCaptured(u"www")) {
            // Trailing punctuation taken off "www.," leaves no host.
            if (length <= wwwPrefixLength) {
                continue;
            }
            linkText.prepend(QStringLiteral("http://"));
        }
        const QUrl url(linkText, QUrl::TolerantMode);
        // Other schemes may go without a host, as file URLs do.
        if (!url.isValid() || (isWebScheme(url.scheme()) && url.host().isEmpty())) {
            continue;
        }
        links.append({{start, length}, url});
    }
    return links;
}

} // namespace vorla
