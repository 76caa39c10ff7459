#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace vorla {

// Which Place values can be opened, which links a text holds and where a site's icon lives.
class PlaceURLs {
public:
    // The URL to open for a Place value: none for text with white space anywhere, for text without a scheme,
    // for script and data links, and for web links without a host.
    static std::optional<QUrl> openableURL(const QString& text);

    // The URL to open for a link written in a status's text: a web page, a mail address or a local file,
    // never another application's scheme, whose text can claim any address while it hands the desktop
    // something else. None for any other link.
    static std::optional<QUrl> statusLinkURL(const QUrl& link);

    // The URL when the whole text, trimmed, is one link.
    static std::optional<QUrl> bareURL(const QString& text);

    // Every openable link of a text, once each: the links found in the prose, then those only Markdown shows.
    static QList<QUrl> links(const QString& text);

    // A Place's value as it is shown: a link whose host could pass for another's (see lookAlikeHost) has
    // the host's punycode form beside it, "https://аpple.com/ (xn--pple-43d.com)", as browsers show it.
    static QString shownValue(const QString& value);

    // "/favicon.ico" on the page's scheme, host and port, for web pages only.
    static std::optional<QUrl> faviconURL(const QUrl& url);
};

} // namespace vorla
