#include "Features/Places/PlaceIconContent.h"

#include "support/TestURLs.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

TEST(PlaceIconContentTest, PicksTheFirstContentThatApplies) {
    using Kind = PlaceIconContent::Kind;
    struct Case {
        std::optional<PlaceIcon> icon;
        std::optional<QUrl> url;
        bool isThread;
        bool hasFavicon;
        PlaceIconContent content;
    };
    const Case cases[] = {
        {PlaceIcon::design,
         url("https://example.com/"),
         false,
         true,
         {Kind::symbol, QStringLiteral("paintbrush.pointed")}},
        {PlaceIcon::meeting, std::nullopt, true, false, {Kind::symbol, QStringLiteral("person.2")}},
        {std::nullopt, std::nullopt, true, false, {Kind::thread, QStringLiteral("vorla.thread")}},
        {std::nullopt, url("https://example.com/"), false, true, {Kind::favicon, QString()}},
        {std::nullopt,
         url("https://example.com/"),
         false,
         false,
         {Kind::reference, QStringLiteral("vorla.reference")}},
        {std::nullopt,
         url("mailto:ana@example.com"),
         false,
         false,
         {Kind::reference, QStringLiteral("vorla.reference")}},
        {std::nullopt, std::nullopt, false, false, {Kind::note, QStringLiteral("vorla.note")}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(
            PlaceIconContent::forPlace(testCase.icon, testCase.url, testCase.isThread, testCase.hasFavicon),
            testCase.content)
            << testCase.content.imageName.toStdString();
    }
}

TEST(PlaceIconContentTest, OnlyAnAutomaticIconOfAWebAddressLoadsAFavicon) {
    struct Case {
        std::optional<PlaceIcon> icon;
        std::optional<QUrl> url;
        std::optional<QUrl> favicon;
    };
    const Case cases[] = {
        {std::nullopt, url("https://Docs.Example.COM:8443/team/page?id=7#part"),
         url("https://docs.example.com:8443/favicon.ico")},
        {std::nullopt, url("http://user:secret@example.com/a"), url("http://example.com/favicon.ico")},
        {PlaceIcon::design, url("https://example.com/"), std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, url("mailto:ana@example.com"), std::nullopt},
        {std::nullopt, url("ftp://example.com/file"), std::nullopt},
        {std::nullopt, url("https:///path-only"), std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(PlaceIconContent::faviconAddress(testCase.icon, testCase.url), testCase.favicon)
            << (testCase.url ? testCase.url->toString().toStdString() : "none");
    }
}

TEST(PlaceIconContentTest, EveryIconHasItsOwnSymbol) {
    QStringList names;
    for (const PlaceIcon icon : allPlaceIcons) {
        names.append(PlaceIconContent::symbolName(icon));
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("doc.text"), QStringLiteral("bubble.left.and.bubble.right"),
                                  QStringLiteral("paintbrush.pointed"),
                                  QStringLiteral("chevron.left.forwardslash.chevron.right"),
                                  QStringLiteral("folder"), QStringLiteral("checklist"),
                                  QStringLiteral("person.2")}));
}

} // namespace
} // namespace vorla::testing
