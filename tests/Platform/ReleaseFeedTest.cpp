/*
 * Gives JSON documents to ReleaseFeed::newestRelease and checks both layers of its result: the
 * outer one tells whether the document could be read as a feed, the inner one whether it holds a
 * release to offer. One shared feed mixes usable releases with entries that must be passed over,
 * and a table of channels and running versions is run against it.
 */
#include "Platform/ReleaseFeed.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

// The entries with versions 7.0.0 to 9.0.0 each have a page that is not https or a channel that is
// not a string. Being the highest, any of them that slipped through would win over the expected
// release and fail the table.
const QByteArray feed = R"json({"releases": [
    {"version": "1.2.0", "downloadPage": "https://vorla.app/download/1.2.0"},
    {"version": "1.3.0", "channel": "beta", "downloadPage": "https://vorla.app/download/1.3.0"},
    {"version": "1.4.0", "channel": "nightly", "downloadPage": "https://vorla.app/download/1.4.0"},
    {"version": "9.0.0", "downloadPage": "http://vorla.app/download/9.0.0"},
    {"version": "not a version", "downloadPage": "https://vorla.app/download/x"},
    {"version": "8.0.0", "downloadPage": "javascript:alert(1)"},
    {"version": "7.0.0", "channel": 3, "downloadPage": "https://vorla.app/download/7.0.0"}
]})json";

TEST(ReleaseFeedTest, TheNewestReleaseOnTheAllowedChannelsThatIsNewerThanTheRunningOne) {
    struct Case {
        QStringList channels;
        const char* running;
        std::optional<const char*> expected;
    };
    // Running 1.10.0 finds nothing because version segments compare as numbers, 10 above 2;
    // compared as text, 1.2.0 would look newer.
    const Case cases[] = {
        {{}, "1.1.0", "1.2.0"},
        {{QStringLiteral("beta")}, "1.1.0", "1.3.0"},
        {{QStringLiteral("beta")}, "1.3.0", std::nullopt},
        {{}, "1.2.0", std::nullopt},
        {{}, "1.10.0", std::nullopt},
        {{QStringLiteral("beta"), QStringLiteral("nightly")}, "1.1.0", "1.4.0"},
    };
    for (const Case& c : cases) {
        const auto newest =
            ReleaseFeed::newestRelease(feed, c.channels, QVersionNumber::fromString(c.running));
        ASSERT_TRUE(newest) << newest.error().toStdString();
        if (!c.expected) {
            EXPECT_EQ(*newest, std::nullopt) << c.running;
            continue;
        }
        ASSERT_TRUE(*newest) << c.running;
        EXPECT_EQ((*newest)->version, QVersionNumber::fromString(*c.expected));
        EXPECT_EQ((*newest)->downloadPage,
                  QUrl(QStringLiteral("https://vorla.app/download/") + QString::fromUtf8(*c.expected)));
    }
}

TEST(ReleaseFeedTest, ADocumentThatIsNoFeedIsAFailure) {
    for (const QByteArray& text :
         {QByteArray("<html>"), QByteArray("[]"), QByteArray(R"({"releases": {}})"), QByteArray()}) {
        EXPECT_FALSE(ReleaseFeed::newestRelease(text, {}, QVersionNumber(1))) << text.toStdString();
    }
    // An empty list is still a feed: the outer result succeeds and the inner one is empty.
    const auto empty = ReleaseFeed::newestRelease(R"({"releases": []})", {}, QVersionNumber(1));
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, std::nullopt);
}

} // namespace
} // namespace vorla
