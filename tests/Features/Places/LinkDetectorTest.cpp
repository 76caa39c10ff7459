#include "Features/Places/LinkDetector.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

QStringList detectedTexts(const QString& text) {
    QStringList urls;
    for (const DetectedLink& link : LinkDetector::links(text)) {
        urls.append(link.url.toString(QUrl::FullyEncoded));
    }
    return urls;
}

TEST(LinkDetectorTest, FindsWhatPeoplePaste) {
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("See https://example.com/a?b=1#c and ftp://files.example.org/x."),
         {QStringLiteral("https://example.com/a?b=1#c"), QStringLiteral("ftp://files.example.org/x")}},
        {QStringLiteral("Go to www.example.com, then mail ana@example.co.uk!"),
         {QStringLiteral("http://www.example.com"), QStringLiteral("mailto:ana@example.co.uk")}},
        {QStringLiteral("Open vorla://thread/ABC or obsidian://open?vault=notes"),
         {QStringLiteral("vorla://thread/ABC"), QStringLiteral("obsidian://open?vault=notes")}},
        {QStringLiteral("(see https://en.wikipedia.org/wiki/Foo_(bar))."),
         {QStringLiteral("https://en.wikipedia.org/wiki/Foo_(bar)")}},
        {QStringLiteral("[Spec](https://example.com/spec) <https://example.com/b>"),
         {QStringLiteral("https://example.com/spec"), QStringLiteral("https://example.com/b")}},
        {QStringLiteral("\"https://example.com/q\""), {QStringLiteral("https://example.com/q")}},
        // A closing bracket that opens nowhere in the link ends it, also in the middle of a run of text.
        {QStringLiteral("[https://example.com/a](https://example.com/a)"),
         {QStringLiteral("https://example.com/a"), QStringLiteral("https://example.com/a")}},
        {QStringLiteral("(www.example.com/x)y"), {QStringLiteral("http://www.example.com/x")}},
        {QStringLiteral("Write to mailto:bo@example.com"), {QStringLiteral("mailto:bo@example.com")}},
        {QStringLiteral("https://de.wikipedia.org/wiki/\u00dcber"),
         {QStringLiteral("https://de.wikipedia.org/wiki/%C3%9Cber")}},
        {QStringLiteral("no links: example, a@b, https://, www., version 1.2.3"), {}},
    };
    for (const auto& [text, urls] : cases) {
        EXPECT_EQ(detectedTexts(text), urls) << text.toStdString();
    }
}

TEST(LinkDetectorTest, RangesCoverTheLinkTextInUtf16Units) {
    const QList<DetectedLink> links = LinkDetector::links(QStringLiteral("\U0001F600 www.example.com."));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first().range, (TextRange{3, 15}));
}

TEST(LinkDetectorTest, ALoneSurrogateInPastedTextHidesNoLink) {
    const QString text = QString(QChar(0xD800)) + QStringLiteral(" https://example.com ") + QChar(0xDC00);
    const QList<DetectedLink> links = LinkDetector::links(text);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first().range, (TextRange{2, 19}));
    EXPECT_EQ(links.first().url, QUrl(QStringLiteral("https://example.com")));
}

} // namespace
} // namespace vorla::testing
