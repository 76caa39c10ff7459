/*
 * Turns pasted text into a suggested thread title when its single link leads to an issue.
 * suggestedTitle takes the links from PlaceURLs, issueKey reads the key from the address alone,
 * and cleanedLabel then reads the text again for the words written on that link. Nothing is
 * fetched.
 */
#include "Features/Places/TicketLink.h"

#include "Features/Places/MarkdownLinks.h"
#include "Features/Places/PlaceURLs.h"
#include "Foundation/Unicode.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace vorla {
namespace {

const QString linearHost = QStringLiteral("linear.app");
// Atlassian's cloud sites, its own public Jira, and its government cloud.
const QString atlassianCloudSuffix = QStringLiteral(".atlassian.net");
const QString atlassianPublicJiraHost = QStringLiteral("jira.atlassian.com");
const QString atlassianGovernmentSuffix = QStringLiteral(".atlassian-us-gov-mod.net");

// Expects the key in the expression's first capture group. It is upper-cased, so "eng-42" gives
// "ENG-42", and cleanedLabel relies on that when it compares labels with the key.
std::optional<QString> firstKey(const QRegularExpression& expression, const QString& text) {
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toUpper();
}

std::optional<QString> issueKey(const QUrl& url) {
    // The segment before "issue" is optional and whatever follows the key is ignored:
    // "/acme/issue/ENG-42/fix-login" gives "ENG-42".
    static const QRegularExpression linearPath(
        QStringLiteral("^/(?:[^/]+/)?issue/([A-Za-z][A-Za-z0-9_]*-[0-9]+)(?:/|$)"));
    static const QRegularExpression browsePath(
        QStringLiteral("(?:^|/)browse/([A-Za-z][A-Za-z0-9_]*-[0-9]+)/?$"));
    static const QRegularExpression bareKey(QStringLiteral("^([A-Za-z][A-Za-z0-9_]*-[0-9]+)$"));
    static const QRegularExpression projectPath(QStringLiteral(
        "^/jira/(?:core|software)/(?:c/)?projects/[^/]+/issues/([A-Za-z][A-Za-z0-9_]*-[0-9]+)/?$"));

    const QString host = url.host().toLower();
    if (host.isEmpty() || !url.isValid()) {
        return std::nullopt;
    }
    const QString path = url.path(QUrl::FullyDecoded);
    const QString scheme = url.scheme().toLower();
    const bool isWeb = scheme == u"https" || scheme == u"http";

    if (host == linearHost && (isWeb || scheme == u"linear")) {
        return firstKey(linearPath, path);
    }
    if (!isWeb) {
        return std::nullopt;
    }
    // Tried before the host check, so a "/browse/ENG-42" path counts on every web host, also
    // behind a prefix such as "/jira". The looser forms below need a known Atlassian host.
    if (const std::optional<QString> key = firstKey(browsePath, path)) {
        return key;
    }
    if (!host.endsWith(atlassianCloudSuffix) && host != atlassianPublicJiraHost &&
        !host.endsWith(atlassianGovernmentSuffix)) {
        return std::nullopt;
    }
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // The first selectedIssue decides: if its value is no key, later ones are skipped and the
        // path is tried instead.
        if (name == u"selectedIssue") {
            if (const std::optional<QString> key = firstKey(bareKey, value)) {
                return key;
            }
            break;
        }
    }
    return firstKey(projectPath, path);
}

// The text of a Markdown link to the issue, without what merely repeats the link or the key.
QString cleanedLabel(const QString& text, const QUrl& link, const QString& key) {
    QString label;
    for (const MarkdownLinkRun& run : MarkdownLinks::runs(text)) {
        // The text of all runs with this link is joined, so a label split into several runs comes
        // out whole.
        if (run.link == link) {
            label += run.text;
        }
    }
    label = unicode::collapseWhiteSpace(label);
    if (label == link.toString(QUrl::FullyEncoded) || label.compare(key, Qt::CaseInsensitive) == 0) {
        return {};
    }
    // Keeps the key from appearing twice in the title. For "ENG-42: Fix login" the key has 6
    // characters, so 7 are cut with the colon, and trimming leaves "Fix login".
    if (label.toUpper().startsWith(key + u':')) {
        return label.sliced(unicode::graphemePrefix(label, key.size() + 1).size()).trimmed();
    }
    return label;
}

} // namespace

std::optional<QString> TicketLink::suggestedTitle(const QString& text) {
    const QList<QUrl> links = PlaceURLs::links(text);
    // Links are already free of duplicates here, so the same address pasted twice still counts as
    // one.
    if (links.size() != 1) {
        return std::nullopt;
    }
    const std::optional<QString> key = issueKey(links.first());
    if (!key) {
        return std::nullopt;
    }
    return *key + QStringLiteral(": ") + cleanedLabel(text, links.first(), *key);
}

} // namespace vorla
