/*
 * Checks how text and links become URLs that may be opened, and how pasted text becomes places.
 * Inputs run through a table of value and expected result, where std::nullopt stands for a refusal
 * and the failing input is printed. The cases move from a single URL that must pass a scheme and
 * host check, through a text that is one link, to a text with several links in it. The last two
 * tests show those rules at work in ThreadReference::url() and in ClipboardPlaces::references(),
 * which yields one reference per link or a single note.
 */
#include "Features/Places/PlaceURLs.h"

#include "Features/Places/ClipboardPlaces.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

// Compares URLs as encoded strings, so a mismatch prints readable text. A refusal stays
// std::nullopt instead of turning into an empty string, which keeps it apart from an empty URL
// that was let through.
std::optional<QString> text(const std::optional<QUrl>& url) {
    if (!url) {
        return std::nullopt;
    }
    return url->toString(QUrl::FullyEncoded);
}

// Keeps order and repeats as they come, so a wrong order or a link found twice fails the
// comparison.
QStringList texts(const QList<QUrl>& urls) {
    QStringList result;
    for (const QUrl& url : urls) {
        result.append(url.toString(QUrl::FullyEncoded));
    }
    return result;
}

// A status's link text can claim any address: only schemes whose target the user can judge are opened.
TEST(PlaceURLsTest, AStatusLinkOpensOnlyAsAWebPageAMailAddressOrAFile) {
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral("https://bank.example/login"), QStringLiteral("https://bank.example/login")},
        {QStringLiteral("HTTP://example.com"), QStringLiteral("http://example.com")},
        {QStringLiteral("mailto:ana@example.com"), QStringLiteral("mailto:ana@example.com")},
        {QStringLiteral("file:///home/ana/notes.txt"), QStringLiteral("file:///home/ana/notes.txt")},
        {QStringLiteral("ssh://attacker.example/"), std::nullopt},
        {QStringLiteral("tel:+4930123"), std::nullopt},
        {QStringLiteral("slack://channel?id=1"), std::nullopt},
        {QStringLiteral("smb://server/share"), std::nullopt},
        {QStringLiteral("javascript:alert(1)"), std::nullopt},
        {QStringLiteral("https:nohost"), std::nullopt},
        {QStringLiteral("notes.txt"), std::nullopt},
    };
    for (const auto& [link, expected] : cases) {
        EXPECT_EQ(text(PlaceURLs::statusLinkURL(QUrl(link))), expected) << link.toStdString();
    }
    // A Place still opens what a Place may hold.
    EXPECT_TRUE(PlaceURLs::openableURL(QStringLiteral("slack://channel?id=1")));
}

// Takes the raw string, not a QUrl, so a trailing space or a malformed escape can still be seen
// and refused before parsing tidies it up.
TEST(PlaceURLsTest, OpenableURLRefusesWhiteSpaceScriptsAndHostlessWebLinks) {
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral("https://example.com/a"), QStringLiteral("https://example.com/a")},
        {QStringLiteral("https://example.com/a "), std::nullopt},
        {QStringLiteral("https://exa mple.com"), std::nullopt},
        {QStringLiteral("https:///path"), std::nullopt},
        {QStringLiteral("http://"), std::nullopt},
        {QStringLiteral("JavaScript:alert(1)"), std::nullopt},
        {QStringLiteral("DATA:text/html,x"), std::nullopt},
        {QStringLiteral("vbscript:x"), std::nullopt},
        {QStringLiteral("mailto:ana@example.com"), QStringLiteral("mailto:ana@example.com")},
        {QStringLiteral("tel:+4930123"), QStringLiteral("tel:+4930123")},
        {QStringLiteral("file:///home/ana/notes.txt"), QStringLiteral("file:///home/ana/notes.txt")},
        {QStringLiteral("slack://channel?id=1"), QStringLiteral("slack://channel?id=1")},
        {QStringLiteral("example.com"), std::nullopt},
        {QStringLiteral("https://example.com/%zz"), std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(text(PlaceURLs::openableURL(value)), expected) << value.toStdString();
    }
}

TEST(PlaceURLsTest, BareURLTakesOnlyATextThatIsOneLink) {
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral("  https://example.com/a \n"), QStringLiteral("https://example.com/a")},
        {QStringLiteral("www.example.com/docs"), QStringLiteral("http://www.example.com/docs")},
        {QStringLiteral("ana@example.com"), QStringLiteral("mailto:ana@example.com")},
        {QStringLiteral("see https://example.com"), std::nullopt},
        {QStringLiteral("https://example.com and more"), std::nullopt},
        {QStringLiteral("just a note"), std::nullopt},
        {QStringLiteral("javascript://x"), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(text(PlaceURLs::bareURL(value)), expected) << value.toStdString();
    }
}

TEST(PlaceURLsTest, LinksFindsEveryLinkOnceInTextOrder) {
    // The first case names the same address twice and expects it once, at its first position,
    // without the full stop that ends the sentence. Markdown links give their target and not their
    // label, including the reference form, where "[n]" is resolved by its definition further down.
    // A relative target and a script are dropped, while the valid link beside them is kept.
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("Docs at https://a.example/x and www.b.example, again https://a.example/x."),
         {QStringLiteral("https://a.example/x"), QStringLiteral("http://www.b.example")}},
        {QStringLiteral(
             "Read [the spec](https://a.example/spec) and [notes][n].\n\n[n]: https://b.example/notes"),
         {QStringLiteral("https://a.example/spec"), QStringLiteral("https://b.example/notes")}},
        {QStringLiteral("[Ana](mailto:ana@example.com) and [home](/relative)"),
         {QStringLiteral("mailto:ana@example.com")}},
        {QStringLiteral("Only [a script](javascript:alert(1)) here"), {}},
        {QStringLiteral("https://a.example/one-link"), {QStringLiteral("https://a.example/one-link")}},
        {QStringLiteral("no links at all"), {}},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(texts(PlaceURLs::links(value)), expected) << value.toStdString();
    }
}

TEST(PlaceURLsTest, FaviconKeepsSchemeHostAndPortOnly) {
    // The host comes back in lower case and the port 8443 stays, since another port can be another
    // server. Path, query and fragment are replaced by "/favicon.ico".
    EXPECT_EQ(text(PlaceURLs::faviconURL(QUrl(QStringLiteral("https://Docs.Example.com:8443/a/b?q=1#top")))),
              QStringLiteral("https://docs.example.com:8443/favicon.ico"));
    // User name and password are left out, so the icon request doesn't carry them.
    EXPECT_EQ(text(PlaceURLs::faviconURL(QUrl(QStringLiteral("http://user:pw@example.com/page")))),
              QStringLiteral("http://example.com/favicon.ico"));
    // An ftp URL has a host but still gives no icon address; a mailto URL has no host to ask.
    EXPECT_EQ(PlaceURLs::faviconURL(QUrl(QStringLiteral("ftp://example.com/file"))), std::nullopt);
    EXPECT_EQ(PlaceURLs::faviconURL(QUrl(QStringLiteral("mailto:ana@example.com"))), std::nullopt);
}

TEST(PlaceURLsTest, ReferenceURLIsTheBareLinkOfItsValue) {
    const Date added(100);
    // Builds a reference where only the value and the optional target thread vary, so the
    // differences in url() below come from those two.
    const auto place = [&](const QString& value, std::optional<QUuid> target = std::nullopt) {
        return ThreadReference(QUuid::createUuid(), QStringLiteral("Spec"), value, std::nullopt, target,
                               added);
    };
    EXPECT_EQ(text(place(QStringLiteral(" https://a.example/spec ")).url()),
              QStringLiteral("https://a.example/spec"));
    EXPECT_EQ(place(QStringLiteral("see https://a.example/spec")).url(), std::nullopt);
    // A target thread wins over the value: even a proper link gives no URL once the reference
    // points at a thread.
    EXPECT_EQ(place(QStringLiteral("https://a.example/spec"), QUuid::createUuid()).url(), std::nullopt);
    EXPECT_EQ(place(QString()).url(), std::nullopt);
}

TEST(ClipboardPlacesTest, OnePlacePerLinkOrOneNote) {
    const Date added(42);
    // Three links are in the text, but the first and last are the same address, so two references
    // are expected, in the order of first appearance.
    const QList<ThreadReference> links = ClipboardPlaces::references(
        QStringLiteral(
            "PR https://git.example/pr/1 and [ticket](https://t.example/T-2), https://git.example/pr/1"),
        added);
    // Has to be an ASSERT: the lines below index the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].value, QStringLiteral("https://git.example/pr/1"));
    EXPECT_EQ(links[1].value, QStringLiteral("https://t.example/T-2"));
    // Places from one paste must still be told apart, so each needs an id of its own.
    EXPECT_NE(links[0].id, links[1].id);
    for (const ThreadReference& place : links) {
        EXPECT_TRUE(place.label.isEmpty());
        EXPECT_EQ(place.icon, std::nullopt);
        EXPECT_EQ(place.targetThreadID, std::nullopt);
        EXPECT_EQ(place.addedAt, added);
    }

    // Text without a link becomes one note on one line: the inner line break turns into a space
    // and the trailing one goes.
    const QList<ThreadReference> note =
        ClipboardPlaces::references(QStringLiteral("Room 4\nsecond floor\n"), added);
    ASSERT_EQ(note.size(), 1);
    EXPECT_EQ(note[0].value, QStringLiteral("Room 4 second floor"));

    // Brackets inside an address must not split it into a link and a remainder.
    EXPECT_EQ(ClipboardPlaces::references(QStringLiteral("https://a.example/x?y=(1)"), added).size(), 1);
    EXPECT_TRUE(ClipboardPlaces::references(QStringLiteral(" \n\t "), added).isEmpty());
}

} // namespace
} // namespace vorla::testing
