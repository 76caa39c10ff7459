#include "Features/Places/LookAlikeHost.h"

#include "Features/Places/PlaceURLs.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(LookAlikeHostTest, AHostThatCouldPassForAnotherIsGivenInPunycode) {
    const struct {
        QString url;
        std::optional<QString> punycode;
    } cases[] = {
        // A Cyrillic "а" among Latin letters.
        {u"https://\u0430pple.com/login"_s, u"xn--pple-43d.com"_s},
        // Every letter Cyrillic, yet it reads as "apple" under a Latin domain.
        {u"https://\u0430\u0440\u0440\u04CF\u0435.com/"_s, u"xn--80ak6aa92e.com"_s},
        // Greek letters that read as "paypal" in a subdomain.
        {u"https://\u03C1\u03B1\u03C5\u03C1\u03B1l.secure.example/"_s, u"xn--l-ylba6dbx.secure.example"_s},
        // A Latin dotless i that reads as "i".
        {u"http://g\u0131thub.com/"_s, u"xn--gthub-n4a.com"_s},
        // Names of one language show as they are.
        {u"https://b\u00FCcher.de/"_s, std::nullopt},
        {u"https://\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444/"_s, std::nullopt},
        {u"https://\u0440\u043E\u0441.\u0440\u0444/"_s, std::nullopt},
        {u"https://\u043F\u0440\u0438\u043C\u0435\u0440.com/"_s, std::nullopt},
        {u"https://\u4F8B\u3048.\u30C6\u30B9\u30C8/"_s, std::nullopt},
        {u"https://\u4E2D\u56FD.com/"_s, std::nullopt},
        {u"https://example.com/\u0430"_s, std::nullopt},
        {u"mailto:someone@example.com"_s, std::nullopt},
    };
    for (const auto& host : cases) {
        EXPECT_EQ(lookAlikeHost::punycode(QUrl(host.url)), host.punycode) << host.url.toStdString();
    }
}

TEST(LookAlikeHostTest, AValueShowsTheLookAlikeHostsPunycodeBesideIt) {
    EXPECT_EQ(PlaceURLs::shownValue(u"https://\u0430pple.com/login"_s),
              u"https://\u0430pple.com/login (xn--pple-43d.com)"_s);
    // Written in punycode, or plain text: shown as written.
    EXPECT_EQ(PlaceURLs::shownValue(u"https://xn--pple-43d.com/"_s), u"https://xn--pple-43d.com/"_s);
    EXPECT_EQ(PlaceURLs::shownValue(u"\u0430pple pie recipe"_s), u"\u0430pple pie recipe"_s);
    EXPECT_EQ(PlaceURLs::shownValue(u"https://b\u00FCcher.de/"_s), u"https://b\u00FCcher.de/"_s);
}

} // namespace
} // namespace vorla::testing
