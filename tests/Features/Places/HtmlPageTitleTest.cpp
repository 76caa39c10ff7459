/*
 * Pins down how a title is taken from the first bytes of a web page: which charset decodes them,
 * which `<title>` counts, and which characters are kept. Most tests are tables of `PageCase` that
 * `expectTitles` runs through `html::pageTitle`; one calls `html::decodeCharacterReferences`
 * directly. The tables contain raw bytes, so their literals spell out non-ASCII input as hex
 * escapes, while expected titles are written as Unicode text.
 */
#include "Features/Places/HtmlPageTitle.h"

#include "Features/Places/HtmlCharacterReferences.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// The leading bytes of a page, the charset its server declared, and the title a reader must take from them.
struct PageCase {
    // Printed when a case fails, since all cases of a table share one assertion.
    const char* name;
    QByteArray bytes;
    // Empty when the server declared none.
    QByteArray declaredCharset;
    // `std::nullopt` means no complete title element was found; an empty string means there was
    // one with nothing in it.
    std::optional<QString> title;
};

// Encodes each code unit as two bytes and stops at the terminating zero. For Ω, U+03A9, that is 03
// A9 in big-endian order and A9 03 in little-endian order. No byte order mark is written; callers
// prepend FF FE or FE FF themselves.
QByteArray utf16(const char16_t* text, bool bigEndian) {
    QByteArray bytes;
    for (const char16_t* unit = text; *unit != 0; ++unit) {
        const char high = char(*unit >> 8);
        const char low = char(*unit & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

void expectTitles(const std::vector<PageCase>& cases) {
    for (const PageCase& page : cases) {
        // An expectation rather than an assertion, so one failing case does not hide those after
        // it.
        EXPECT_EQ(html::pageTitle(page.bytes, page.declaredCharset), page.title) << page.name;
    }
}

// The label cases show that declared names are trimmed, matched without regard to case and given
// their web meaning: " Latin1 " turns the byte 80 into "€", as Windows-1252 does, where strict
// Latin-1 would yield a control character. A name that is unknown or not used on the web falls
// back to UTF-8, so the UTF-7 sequence comes out exactly as written.
TEST(HtmlPageTitleTest, DecodesWithTheByteOrderMarkThenTheServersThenThePagesCharset) {
    // Some literals are split because a hex escape in C++ takes in every hex digit that follows:
    // "\xAA" directly before "coal" would be read as a longer number. Ending the literal after the
    // escape keeps the bytes apart.
    expectTitles({
        {"UTF-8 without any declaration", "<title>Caf\xC3\xA9</title>", "", u"Café"_s},
        {"server's Latin-1", "<title>Caf\xE9</title>", "ISO-8859-1", u"Café"_s},
        {"meta charset", "<meta charset=\"windows-1252\"><title>\x93Quoted\x94</title>", "",
         u"\u201CQuoted\u201D"_s},
        {"meta http-equiv",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-15\">"
         "<title>\xA4 price</title>",
         "", u"€ price"_s},
        {"multi-byte Shift_JIS", "<meta charset=Shift_JIS><title>\x93\xFA\x96\x7B</title>", "", u"日本"_s},
        {"server wins over the page", "<meta charset=\"iso-8859-1\"><title>\xC3\xA9t\xC3\xA9</title>",
         "UTF-8", u"été"_s},
        {"UTF-8 mark wins over the server", "\xEF\xBB\xBF<title>\xC3\xA9</title>", "ISO-8859-1", u"é"_s},
        {"UTF-16LE mark", "\xFF\xFE" + utf16(u"<title>Ωmega</title>", false), "", u"Ωmega"_s},
        {"UTF-16BE mark", "\xFE\xFF" + utf16(u"<title>Ωmega</title>", true), "ISO-8859-1", u"Ωmega"_s},
        // Bytes read as ASCII to find the meta element cannot be UTF-16, whatever the page says.
        {"page claiming UTF-16", "<meta charset=\"utf-16\"><title>\xC3\xA9</title>", "", u"é"_s},
        {"unknown charset", "<title>Caf\xC3\xA9</title>", "x-no-such-charset", u"Café"_s},
        {"a label browsers know, any case", "<title>\x80</title>", " Latin1 ", u"€"_s},
        {"Korean under its web label", "<title>\xC7\xD1</title>", "ks_c_5601-1987", u"한"_s},
        // Debian's ICU has no converter for Latin-10.
        {"Romanian in ISO-8859-16",
         "<meta charset=iso-8859-16><title>\xAA"
         "coal\xE3 \xDE"
         "ar\xE3 \xA4</title>",
         "", u"Școală Țară €"_s},
        // ICU decodes far more than the web uses; a page naming one of those is read as UTF-8.
        {"BOCU-1 declared by the server", "<title>Caf\xC3\xA9</title>", "BOCU-1", u"Café"_s},
        {"BOCU-1 declared by the page", "<meta charset=BOCU-1><title>Caf\xC3\xA9</title>", "", u"Café"_s},
        {"UTF-7", "<title>+AGEAYg-</title>", "utf-7", u"+AGEAYg-"_s},
    });
}

// The bytes E2 80 AE are U+202E, which reverses the text after it on display; it goes, and the
// letters stay in their stored order. The isolates U+2066 and U+2069 and the mark U+200F go as
// well. The joiner U+200D must stay, because without it the single emoji made of a woman and a
// laptop would fall apart into two.
TEST(HtmlPageTitleTest, DropsInvisibleFormatCharactersAndCapsTheLength) {
    expectTitles({
        {"right-to-left override",
         "<title>invoice\xE2\x80\xAE"
         "fdp.exe</title>",
         "", u"invoicefdp.exe"_s},
        {"isolates and marks",
         "<title>\xE2\x81\xA6"
         "a\xE2\x81\xA9\xE2\x80\x8F"
         "b</title>",
         "", u"ab"_s},
        {"joiners stay", "<title>\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB</title>", "", u"👩\u200D💻"_s},
    });
    // 400,000 letters are cut to the limit of 300.
    const QByteArray longTitle = "<title>" + QByteArray(400'000, 'a') + "</title>";
    EXPECT_EQ(html::pageTitle(longTitle, ""), QString(300, u'a'));
    // The cut never splits a character in two.
    QByteArray emoji = "<title>a";
    // Each emoji takes two UTF-16 units in a `QString`, and the leading "a" shifts the pairs to
    // odd positions, so that the limit of 300 falls inside a pair.
    for (int index = 0; index < 200; ++index) {
        emoji += "\xF0\x9F\x98\x80";
    }
    // The "a" and 149 emoji make 1 + 2 × 149 = 299 units. Unit 300 would be the first half of the
    // next emoji, so the cut comes one unit early and the text ends on a complete pair.
    const std::optional<QString> cut = html::pageTitle(emoji + "</title>", "");
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->size(), 299);
    EXPECT_TRUE(cut->back().isLowSurrogate());
}

// A tag name has to match in full, so `<titles>` does not count, but its case and attributes do
// not matter. Markup within a title is plain text up to the end tag. An empty element still yields
// a title, the empty string, whereas a page without the element yields none.
TEST(HtmlPageTitleTest, FindsTheFirstTitleElementOnly) {
    expectTitles({
        {"upper case with attributes", "<TITLE lang=\"en\">Shouting</TITLE>", "", u"Shouting"_s},
        {"markup inside is text", "<title>a <b>bold</b> claim</title>", "", u"a <b>bold</b> claim"_s},
        {"commented-out title", "<!-- <title>Old</title> --><title>New</title>", "", u"New"_s},
        {"look-alike element", "<titles>No</titles><title>Yes</title>", "", u"Yes"_s},
        {"first of two", "<title>One</title><title>Two</title>", "", u"One"_s},
        {"empty title", "<title></title>", "", u""_s},
        {"no title", "<html><body>Nothing</body></html>", "", std::nullopt},
    });
}

// The input is only the start of a page and may stop anywhere. A title counts once its end tag is
// complete, so a partial text is never taken for the whole. What is cut off after that does no
// harm, as the lone first byte of a two-byte character in the last case shows.
TEST(HtmlPageTitleTest, ATitleCutOffByTheEndOfTheBytesIsNoTitle) {
    expectTitles({
        {"nothing read", "", "", std::nullopt},
        {"cut in the start tag", "<html><head><titl", "", std::nullopt},
        {"cut before the start tag closes", "<title lang=\"en\"", "", std::nullopt},
        {"cut in the text", "<title>Half a tit", "", std::nullopt},
        {"cut in the end tag", "<title>Whole</tit", "", std::nullopt},
        {"cut in a comment", "<!-- <title>Hidden</title>", "", std::nullopt},
        {"cut in a character after the title", "<title>Done</title><p>\xC3", "", u"Done"_s},
    });
}

TEST(HtmlPageTitleTest, ResolvesCharacterReferencesAsBrowsersDo) {
    // Holds text that is already decoded, so neither charsets nor tags play a part here.
    const struct {
        QString written;
        QString shown;
    } cases[] = {
        {u"Fish &amp; Chips"_s, u"Fish & Chips"_s},
        {u"&lt;b&gt; &quot;q&quot; &apos;a&apos;"_s, u"<b> \"q\" 'a'"_s},
        {u"&eacute;&Eacute;&nbsp;&mdash;&euro;"_s, u"éÉ\u00A0—€"_s},
        // Every name of HTML, those standing for two characters and those past the plane of the rest too.
        {u"&check; &Afr; &NotNestedGreaterGreater; &fjlig; &CounterClockwiseContourIntegral;"_s,
         u"✓ 𝔄 ⪢\u0338 fj ∳"_s},
        {u"&#233;&#xE9;&#XE9;&#x1F600;"_s, u"ééé😀"_s},
        {u"&#0; &#xD800; &#x110000; &#99999999999999999999999;"_s, u"\uFFFD \uFFFD \uFFFD \uFFFD"_s},
        // Pages meant the Windows-1252 characters of these bytes.
        {u"&#150; &#x80; &#x9D;"_s, u"– € \u009D"_s},
        {u"&#65 without semicolon"_s, u"A without semicolon"_s},
        // The old names are read without their ";" too, the longest one that fits.
        {u"&AMP; &amp &ampx &copy2025 &lt&gt &notit; &notin;"_s, u"& & &x ©2025 <> ¬it; ∉"_s},
        {u"&bogus; &Amp; &# &#x; & alone &"_s, u"&bogus; &Amp; &# &#x; & alone &"_s},
    };
    // Zero, surrogates, values above 10FFFF and numbers too long for an integer all become U+FFFD.
    // 150 is hex 96, the Windows-1252 en dash, while 9D has no character there and stays U+009D.
    // Without a semicolon the longest old name wins: "&notit;" gives "¬it;", but "&notin;" is a
    // name of its own. Names are case-sensitive, so "&Amp;" stays as written although "&AMP;"
    // resolves.
    for (const auto& reference : cases) {
        EXPECT_EQ(html::decodeCharacterReferences(reference.written), reference.shown)
            << reference.written.toStdString();
    }
}

// Searching for the text "<title>" would fail these cases, because where a tag stands decides
// whether it is a tag. Scripts, styles, noscript and text areas hold text up to their own end tag;
// templates and drawings have titles that are not the page's. `foreignObject` switches back to
// HTML inside an SVG, and a `<p>` ends the drawing altogether.
TEST(HtmlPageTitleTest, TakesTheTitleAnHtmlParserFinds) {
    // In the nested script case, `<!--` followed by `<script>` makes the first `</script>` close
    // only the inner one, so the fake title is still script text. `<!-->` closes its comment at
    // once, and the next end tag works normally. U+017F folds to "s" in Unicode, but tag names
    // compare as ASCII, so that end tag does not close the style.
    expectTitles({
        {"in a script", "<script>document.title='<title>Fake</title>'</script><title>Real</title>", "",
         u"Real"_s},
        {"in a script's commented-out script",
         "<script><!--<script></script><title>Fake</title>--></script><title>Real</title>", "", u"Real"_s},
        {"a script's comment that ends at once", "<script><!--></script><title>Real</title>", "", u"Real"_s},
        {"in a style", "<style>/* <title>Fake</title> */</style><title>Real</title>", "", u"Real"_s},
        {"in raw text of any case", "<NoScript><title>Fake</title></NOSCRIPT ><title>Real</title>", "",
         u"Real"_s},
        {"in a text area", "<textarea><title>Fake</title></textarea><title>Real</title>", "", u"Real"_s},
        {"in a template", "<template><p><title>Fake</title></template><title>Real</title>", "", u"Real"_s},
        {"an SVG's own title", "<svg><title>Icon</title><g><title>Part</title></g></svg><title>Real</title>",
         "", u"Real"_s},
        {"a MathML drawing", "<math><mrow><title>Fake</title></mrow></math><title>Real</title>", "",
         u"Real"_s},
        {"after a self-closed SVG", "<svg/><title>Real</title>", "", u"Real"_s},
        {"HTML inside an SVG", "<svg><foreignObject><title>Inside</title></foreignObject></svg>", "",
         u"Inside"_s},
        {"HTML that ends a drawing", "<svg><circle/><p><title>Real</title>", "", u"Real"_s},
        {"in a comment a script leaves", "<!-- a -- b --!><title>Real</title>", "", u"Real"_s},
        {"in an empty comment", "<!--><title>Real</title>", "", u"Real"_s},
        {"in a CDATA section of a drawing", "<svg><![CDATA[<title>Fake</title>]]></svg><title>Real</title>",
         "", u"Real"_s},
        {"a \">\" in an attribute", "<title data-x=\">Fake\">Real</title>", "", u"Real"_s},
        {"an end tag spelled longer", "<title>Real</titles> title</title>", "", u"Real</titles> title"_s},
        {"a name that is ASCII only in Unicode's case folding",
         "<style></\u017Ftyle><title>Fake</title></style><title>Real</title>", "", u"Real"_s},
        {"everything after plaintext is text", "<plaintext><title>Fake</title>", "", std::nullopt},
        {"a script that never ends", "<script><title>Fake</title>", "", std::nullopt},
    });
}

// Control characters are removed after references are resolved: "&#x9D;" decodes to U+009D, as the
// test of references expects, and is then dropped from the title. The first case needs the `_ba`
// suffix, which takes the literal's full length; converting from a plain C string would stop at
// the zero byte and lose the end tag.
TEST(HtmlPageTitleTest, DropsControlCharacters) {
    expectTitles({
        {"written",
         "<title>a\x01"
         "b\x7F"
         "c\xC2\x80"
         "d\x00"
         "e</title>"_ba,
         "", u"abcde"_s},
        {"referenced", "<title>a&#1;b&#x7F;c&#x9D;d</title>", "", u"abcd"_s},
        // White space stays for the space it makes; the cache collapses it.
        {"white space", "<title>a\tb\nc\r\nd</title>", "", u"a\tb\nc\r\nd"_s},
    });
}

} // namespace
} // namespace vorla::testing
