#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrl>
#include <QVersionNumber>
#include <expected>
#include <optional>
#include <variant>

namespace vorla {

// One published release: its version and the web page it is downloaded from.
struct Release {
    QVersionNumber version;
    QUrl downloadPage;

    friend bool operator==(const Release&, const Release&) = default;
};

// The releases feed, a JSON document:
//   {"releases": [{"version": "1.4.0", "channel": "beta", "downloadPage": "https://…"}, …]}
// A release without "channel" is a stable one. Releases whose version cannot be read, or whose page is not
// an https address, are passed over rather than offered.
class ReleaseFeed {
public:
    // The newest release, newer than the running version, on the stable channel or one of the allowed
    // channels; none when the running version is the newest. Fails with a description when the feed is
    // not such a document.
    static std::expected<std::optional<Release>, QString>
    newestRelease(const QByteArray& feed, const QStringList& allowedChannels, const QVersionNumber& running);
};

} // namespace vorla
