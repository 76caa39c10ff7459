/*
 * Decides which texts count as links and turns them into URLs. Every candidate passes through
 * openableURL, which parses strictly and refuses by scheme; bareURL and links find candidates in
 * text first, and statusLinkURL narrows the accepted schemes afterwards. A URL that is already
 * parsed goes back to encoded text for that check, so typed and detected links meet the same
 * rules.
 */
#include "Features/Places/PlaceURLs.h"

#include "Features/Places/LinkDetector.h"
#include "Features/Places/LookAlikeHost.h"
#include "Features/Places/MarkdownLinks.h"
#include "Features/Threads/ThreadModels.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace vorla {
namespace {

bool isWebScheme(const QString& lowerCasedScheme) {
    return lowerCasedScheme == u"http" || lowerCasedScheme == u"https";
}

// The encoded form has no raw spaces, so a path such as "/a b" becomes "/a%20b" and passes
// openableURL's white space test.
QString absoluteText(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

std::optional<QUrl> PlaceURLs::openableURL(const QString& text) {
    if (std::ranges::any_of(text, [](QChar character) { return character.isSpace(); })) {
        return std::nullopt;
    }
    // Strict parsing makes a malformed address invalid, where Qt's tolerant mode would repair it
    // into a different one.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty() || scheme == u"javascript" || scheme == u"data" || scheme == u"vbscript") {
        return std::nullopt;
    }
    if (isWebScheme(scheme) && url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

std::optional<QUrl> PlaceURLs::statusLinkURL(const QUrl& link) {
    const std::optional<QUrl> url = openableURL(absoluteText(link));
    if (!url) {
        return std::nullopt;
    }
    const QString scheme = url->scheme().toLower();
    if (!isWebScheme(scheme) && scheme != u"mailto" && scheme != u"file") {
        return std::nullopt;
    }
    return url;
}

std::optional<QUrl> PlaceURLs::bareURL(const QString& text) {
    // Text with an explicit scheme is judged whole and never reaches the detector; anything else,
    // such as a host without a scheme, is left to it.
    static const QRegularExpression bareLink(
        QStringLiteral("^(?:[A-Za-z][A-Za-z0-9+.-]*://|mailto:|tel:)\\S+$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = text.trimmed();
    if (bareLink.match(trimmed).hasMatch()) {
        return openableURL(trimmed);
    }
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const QList<DetectedLink> detected = LinkDetector::links(trimmed);
    // The link must span the whole trimmed text: in "see example.com" a link would start at 4, not
    // 0, so the text is no bare link.
    if (detected.isEmpty() || detected.first().range != TextRange{0, trimmed.size()}) {
        return std::nullopt;
    }
    return openableURL(absoluteText(detected.first().url));
}

QList<QUrl> PlaceURLs::links(const QString& text) {
    if (const std::optional<QUrl> url = bareURL(text)) {
        return {*url};
    }
    QList<QUrl> candidates;
    for (const DetectedLink& link : LinkDetector::links(text)) {
        candidates.append(link.url);
    }
    for (const MarkdownLinkRun& run : MarkdownLinks::runs(text)) {
        candidates.append(run.link);
    }

    // A long paste can hold tens of thousands of links: duplicates are found by hash, not by comparing
    // every pair.
    QList<QUrl> kept;
    QSet<QUrl> seen;
    for (const QUrl& candidate : candidates) {
        // The set answers whether a link was kept before; the list preserves the order in which
        // links were found, which a QSet does not.
        if (!seen.contains(candidate) && openableURL(absoluteText(candidate))) {
            seen.insert(candidate);
            kept.append(candidate);
        }
    }
    return kept;
}

QString PlaceURLs::shownValue(const QString& value) {
    // A value written in ASCII shows its host as the punycode it is.
    if (std::ranges::all_of(value, [](QChar character) { return character.unicode() < 0x80; })) {
        return value;
    }
    const std::optional<QUrl> url = bareURL(value);
    const std::optional<QString> punycode = url ? lookAlikeHost::punycode(*url) : std::nullopt;
    // A value that already spells out the punycode host is not given it a second time.
    if (!punycode || value.contains(*punycode, Qt::CaseInsensitive)) {
        return value;
    }
    return value + QStringLiteral(" (") + *punycode + u')';
}

std::optional<QUrl> PlaceURLs::faviconURL(const QUrl& url) {
    if (!isWebScheme(url.scheme().toLower()) || url.host().isEmpty()) {
        return std::nullopt;
    }
    // Built from an empty URL, so user name, password, query and fragment of the page are not
    // carried over. A page without an explicit port reports -1, which setPort takes as none.
    QUrl favicon;
    favicon.setScheme(url.scheme());
    favicon.setHost(url.host().toLower());
    favicon.setPort(url.port());
    favicon.setPath(QStringLiteral("/favicon.ico"));
    if (!favicon.isValid()) {
        return std::nullopt;
    }
    return favicon;
}

std::optional<QUrl> ThreadReference::url() const {
    // A reference that targets a thread is not a web link, even if it also has a value.
    if (targetThreadID || !value) {
        return std::nullopt;
    }
    return PlaceURLs::bareURL(*value);
}

} // namespace vorla
