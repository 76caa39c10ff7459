#include "Features/Places/HtmlPageTitle.h"
#include "Features/Places/LaunchGuard.h"
#include "Features/Places/LinkDetector.h"
#include "Features/Places/MarkdownLinks.h"
#include "Features/Places/PlaceURLs.h"
#include "Features/Threads/ReminderInputParser.h"
#include "Features/Threads/TagInput.h"
#include "Features/Threads/ThreadJson.h"
#include "support/ByteMutator.h"
#include "support/TestCalendar.h"
#include "support/TestThreads.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

// Every parser that reads what a user pastes, a web page sends or a database file holds, fed inputs that
// broke or nearly broke one of them and random mutations of those. The sanitizers watch for memory and
// undefined-behaviour faults; the checks here watch each parser's promises about what it returns. The seed
// is fixed, so a failure repeats.

using namespace Qt::Literals::StringLiterals;

QByteArray utf8(const char16_t* text) {
    return QString::fromUtf16(text).toUtf8();
}

QByteArray sampleThreadJson() {
    WorkThread thread = workThread(fixedID(1), QStringLiteral("Launch #acme \u202Eevil"),
                                   {update(fixedID(2), Date(1.5), QStringLiteral("Caf\u00e9 [a](http://x)"),
                                           ThreadTurn::theirs, QList{place(fixedID(3), {}, {})}),
                                    resolution(fixedID(4), Date(3))});
    thread.reminder = ThreadReminder::time(Date(800000000.25));
    thread.references = {place(fixedID(5), QStringLiteral("\uFEFF"), QStringLiteral("file:///tmp/a%00b"))};
    thread.tagIDs = {fixedID(6)};
    return toJson(thread);
}

// Each seed is an input some parser once mishandled, or a shape an attacker reaches for first.
QList<QByteArray> hostileSeeds() {
    return {
        // Page titles: encodings that make ICU loop or read past the end, references to nothing, format
        // characters that reorder what the user reads, titles that never end.
        "<meta charset=\"BOCU-1\"><title>\xFB\xEE\x28\xFB\xEE\x28\xFF\xFF</title>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=SCSU\"><title>\x0F\xF0"
        "a</title>",
        "<meta charset=utf-7><title>+ADw-script+AD4-</title>",
        "\xFE\xFF\x00<\x00t\x00i\x00t\x00l\x00"
        "e\x00>\xD8\x00"_ba,
        "\xFF\xFE<\x00t\x00i\x00t\x00l\x00"
        "e\x00>\x00\x00\xDC"_ba,
        "\xEF\xBB\xBF<title>\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80</title>",
        "<!-- <title>x</title> --><TITLE lang=x>&#x202E;evil&#0;&#xD800;&#x110000;&#99999999999;&amp</title>",
        "<title>a<title>b</title",
        "<ti<title>tle>&#",
        "<title>" + QByteArray(3000, 'A') + "</title>",
        // Titles that are not the page's: in scripts that hide their end, drawings, templates, attributes.
        "<script><!--<script></script><title>x</title>--></script><title>y</title>",
        "<svg><g/><foreignObject><math><mi><title>&notit;&check;</title></mi></math></foreignObject></svg>",
        "<template><template></template><title>x</title></template><svg><![CDATA[</svg>]]><title>",
        "<title a=\">\" b='>' c=d/ e/>&#x80;&#150;&#1;\x7F</TITLE\t>",
        "<math><annotation-xml encoding=\"text/html\"><title>x</title></annotation-xml></math>",
        "<!--><!---><!-- -- --!><plaintext><title>",
        // Place values: control characters that hide a file's real name, scripts, hosts that are not.
        "file:///tmp/run.sh%00.txt",
        "file:///tmp/%00",
        "file:///tmp/a%0a.desktop",
        "file:///tmp/x.kdelnk",
        "file://localhost/etc/passwd",
        "javascript:alert(1)",
        "JaVaScRiPt:x",
        "vbscript:x",
        "data:text/html;base64,PHNjcmlwdD4=",
        "http://",
        "https://[::1",
        "http://user:pw@host:99999/",
        "www.example.com.",
        "(see https://a.example/x).",
        "mailto:a@b",
        "a@b.c",
        "tel:+1",
        "http://xn--80ak6aa92e.com/",
        utf8(u"https://\u0430pple.com/ https://\u0440\u043E\u0441.\u0440\u0444 http://g\u0131thub.com"),
        utf8(u"https://a\u200Bb.example/ https://\u0661\u0662a.com/"),
        utf8(u"http://\u4f8b\u3048.\u30c6\u30b9\u30c8/"),
        utf8(u"https://a.example/\u202Egnp.exe"),
        "https://a.example/((((((((((((((((",
        // Hashtags and labels: marks that normalising reorders, characters that case-map to several,
        // a byte-order mark that UTF-8 readers strip.
        utf8(u"Plan #\u0345\u0301"),
        utf8(u"#\u0301a"),
        utf8(u"#\u0130stanbul #\u00df #\u212a #\u1e9e"),
        "(#tag) [#b] #a-b_c # ## #",
        utf8(u"#\uFEFF \uFEFF#tag #a\u200Db"),
        utf8(u"\uFEFF"),
        utf8(u"\uFEFFlabel"),
        utf8(u"#\U0001F600 #\u0663\u0664 #\u3042"),
        // Reminders: numbers past 64 bits, days that do not exist, hours the clocks repeat or skip.
        "tomorrow at 9pm",
        "2026-10-25 at 02:30",
        "2026-03-29 at 02:30",
        "in 99999999999999999999 hours",
        "sep 14th, 2025",
        "31.2.2026",
        "next week",
        "friday evening",
        "12am",
        "24:00",
        // Markdown: references, autolinks, brackets that never close, entities that spell a scheme.
        "[a](http://x) [x][y]\n\n[y]: http://e \"t\"",
        "<http://a> <mailto:b@c>",
        "[[[[[[[[[[[[",
        "[a](<b c>)",
        "[a](\\)",
        "![i](j)",
        "[a **b** `c`](https://d)",
        "[](http://empty)",
        "[a](javascript:alert(1))",
        "[a](&#x6A;avascript:x)",
        "[a](https://x \"t\n\")",
        "[a\n](b)",
        // Thread JSON: a whole thread, nesting deeper than any reader allows, numbers out of range,
        // escapes of nothing, repeated keys.
        sampleThreadJson(),
        QByteArray(2000, '['),
        R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","label":"\uFEFF","addedAt":100})",
        R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","label":"x","addedAt":1e400})",
        R"({"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","label":"\ud800","value":"\u0000","addedAt":-0})",
        R"({"time":{"date":1e308}})",
        R"({"day":{"year":99999999999999999999,"month":2,"day":30}})",
        R"({"update":{"id":"x","timestamp":1,"text":"a","turn":"mine"},"resolved":{}})",
        R"([{"a":1,"a":2}, null, true, "\u00"])",
    };
}

// Pieces spliced into inputs so mutations keep meeting the grammars' own syntax.
const QList<QByteArray>& tokens() {
    static const QList<QByteArray> pieces = {
        "#",
        "[",
        "](",
        ")",
        "<",
        ">",
        "://",
        "%00",
        "%",
        "&#",
        ";",
        "\"",
        "{",
        "}",
        ":",
        ",",
        "\\",
        "@",
        "www.",
        "http://",
        "file:///",
        "<title>",
        "</title>",
        "<script>",
        "</script>",
        "<!--",
        "-->",
        "<svg>",
        "<foreignObject>",
        "<math>",
        "<template>",
        "/>",
        "&amp",
        "&NotNestedGreaterGreater;",
        "charset=",
        " at ",
        "am",
        "\n\n",
        "\xC3",
        "\xED\xA0\x80",
        utf8(u"\u0345"),
        utf8(u"\u0301"),
        utf8(u"\uFEFF"),
        utf8(u"\u202E"),
        utf8(u"\U0001F600"),
    };
    return pieces;
}

void expectRangesInOrderInside(const QList<TextRange>& ranges, const QString& text) {
    qsizetype previousEnd = 0;
    for (const TextRange& range : ranges) {
        EXPECT_GE(range.location, previousEnd);
        EXPECT_GT(range.length, 0);
        EXPECT_LE(range.end(), text.size());
        previousEnd = range.end();
    }
}

void checkLinks(const QString& text) {
    QList<TextRange> ranges;
    for (const DetectedLink& link : LinkDetector::links(text)) {
        ranges.append(link.range);
        EXPECT_TRUE(link.url.isValid());
    }
    expectRangesInOrderInside(ranges, text);

    for (const MarkdownLinkRun& run : MarkdownLinks::runs(text)) {
        EXPECT_FALSE(run.text.isEmpty());
        EXPECT_TRUE(run.link.isValid() && !run.link.isEmpty());
    }

    const QList<QUrl> links = PlaceURLs::links(text);
    EXPECT_EQ(QSet<QUrl>(links.begin(), links.end()).size(), links.size());
    for (const QUrl& link : links) {
        EXPECT_TRUE(PlaceURLs::openableURL(link.toString(QUrl::FullyEncoded)));
    }
}

void checkPlaceValue(const QString& text) {
    // A look-alike host's punycode is only ever added beside the value.
    EXPECT_TRUE(PlaceURLs::shownValue(text).startsWith(text));
    const std::optional<QUrl> url = PlaceURLs::openableURL(text);
    if (!url) {
        return;
    }
    const QString scheme = url->scheme().toLower();
    EXPECT_TRUE(scheme != u"javascript" && scheme != u"data" && scheme != u"vbscript");
    if (const std::optional<QUrl> favicon = PlaceURLs::faviconURL(*url)) {
        EXPECT_TRUE(favicon->scheme() == u"http" || favicon->scheme() == u"https");
    }
    if (url->isLocalFile()) {
        // What is opened is the file the guard looked at: never a name a control character cuts short.
        if (const std::optional<QUrl> opened = LaunchGuard::urlToOpen(*url)) {
            const QString path = opened->toLocalFile();
            EXPECT_FALSE(std::ranges::any_of(path, [](QChar c) {
                return c.category() == QChar::Other_Control;
            })) << path.toStdString();
        }
    }
}

void checkTags(const QString& text) {
    const QList<TextRange> ranges = TagInput::ranges(text);
    expectRangesInOrderInside(ranges, text);
    for (const TextRange& range : ranges) {
        if (range.end() <= text.size()) {
            EXPECT_EQ(text.at(range.location), u'#');
        }
    }
    // A stored name must read back as itself, or the next start would refuse the database.
    for (const QString& name : TagInput::parse(text).tagNames) {
        EXPECT_EQ(TagInput::normalizedName(name), name) << name.toStdString();
    }
    if (const std::optional<QString> name = TagInput::normalizedName(text)) {
        EXPECT_EQ(TagInput::normalizedName(*name), *name) << name->toStdString();
    }
}

void checkReminder(const QString& text, Date now, const Calendar& calendar) {
    const std::optional<ThreadReminder> reminder = ReminderInputParser::parse(text, now, calendar);
    if (reminder) {
        const QString editable = ReminderInputParser::editableText(*reminder, calendar);
        EXPECT_TRUE(ReminderInputParser::parse(editable, now, calendar, reminder->date(calendar)))
            << editable.toStdString();
    }
}

void checkPageTitle(const QByteArray& bytes, QByteArrayView charset) {
    const std::optional<QString> title = html::pageTitle(bytes, charset);
    if (!title) {
        return;
    }
    EXPECT_LE(title->size(), 300);
    for (const QChar character : *title) {
        EXPECT_TRUE(character.category() != QChar::Other_Format || character == u'\u200C' ||
                    character == u'\u200D')
            << std::hex << int(character.unicode());
        EXPECT_TRUE(character.category() != QChar::Other_Control || character.isSpace())
            << std::hex << int(character.unicode());
    }
}

// A value read from JSON writes back to JSON that reads as the very same value.
template <typename Read> void expectJsonRoundTrip(const QByteArray& bytes, Read read) {
    const auto decoded = json::decode(bytes, read);
    if (decoded) {
        const auto again = json::decode(toJson(*decoded), read);
        ASSERT_TRUE(again.has_value()) << toJson(*decoded).toStdString();
        EXPECT_TRUE(*again == *decoded) << toJson(*decoded).toStdString();
    }
}

void checkJson(const QByteArray& bytes) {
    expectJsonRoundTrip(bytes, workThreadFromJson);
    expectJsonRoundTrip(bytes, threadReferenceFromJson);
    expectJsonRoundTrip(bytes, threadReferencesFromJson);
    expectJsonRoundTrip(bytes, threadEventFromJson);
    expectJsonRoundTrip(bytes, threadReminderFromJson);
    expectJsonRoundTrip(bytes, workTagFromJson);
}

void checkEveryParser(const QByteArray& bytes, Date now, const Calendar& calendar, QByteArrayView charset) {
    const QString text = QString::fromUtf8(bytes);
    SCOPED_TRACE(bytes.toPercentEncoding().left(400).toStdString());
    checkLinks(text);
    checkPlaceValue(text);
    checkTags(text);
    checkReminder(text, now, calendar);
    checkPageTitle(bytes, charset);
    checkJson(bytes);
}

TEST(ParserFuzzTest, HostileInputsAndTheirMutationsKeepEveryParsersPromises) {
    // Sized for two seconds or so under the sanitizers; more mutations and other seeds make a longer hunt.
    constexpr int mutations = 4000;
    const Calendar calendar = berlinCalendar();
    const QByteArrayView charsets[] = {
        "", "utf-8", "BOCU-1", "UTF-16", "iso-8859-1", "x-user-defined", "shift_jis", "utf-7", "\xFF"};
    const QList<QByteArray> corpus = hostileSeeds();
    // Long inputs are tried once, as seeds; mutated ones stay short so thousands fit in the budget.
    ByteMutator mutator(20261217, tokens(), 4096);
    const auto nextDate = [&] { return Date(static_cast<double>(mutator.pick(0, 2'000'000'000)) * 0.5); };
    for (const QByteArray& seed : corpus) {
        checkEveryParser(seed, berlin(2026, 10, 25, 1), calendar, charsets[0]);
        checkEveryParser(seed, berlin(2026, 10, 25, 1), calendar, "BOCU-1");
    }
    for (int iteration = 0; iteration < mutations && !HasFatalFailure(); ++iteration) {
        checkEveryParser(mutator.mutate(corpus), nextDate(), calendar,
                         charsets[mutator.pick(0, std::size(charsets) - 1)]);
    }
}

TEST(ParserFuzzTest, AMillionCharacterLinkIsReadInOnePass) {
    // A link text of a million characters once took link detection quarter of a minute; every parser
    // that reads pasted text must stay linear in it.
    const QString link = QStringLiteral("https://a.example/") + QString(1'000'000, u'a');
    const QList<DetectedLink> links = LinkDetector::links(QStringLiteral("see ") + link + u'.');
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.front().range, (TextRange{4, link.size()}));
    EXPECT_TRUE(PlaceURLs::links(QStringLiteral("[") + link + QStringLiteral("](https://b.example)"))
                    .contains(QUrl(QStringLiteral("https://b.example"))));
    EXPECT_TRUE(TagInput::ranges(link).isEmpty());
    EXPECT_FALSE(ReminderInputParser::parse(link, Date(0), berlinCalendar()));
    // Pages are read up to half a megabyte, so this title is the longest that is read to its end.
    const QByteArray page = "<title>" + link.first(400'000).toUtf8() + "</title>";
    EXPECT_EQ(html::pageTitle(page, "utf-8").value_or(QString()).size(), 300);
}

TEST(ParserFuzzTest, HalfAMegabyteOfMarkupIsReadInOnePass) {
    // Elements nested as deep as the bytes allow and end tags that close none of them, script comments
    // that never close, references that never end: a page up to the cap must cost what reading it costs.
    const QByteArray nested = "<svg>" + QByteArray("<g>").repeated(60'000) +
                              QByteArray("</x>").repeated(60'000) + "</svg><title>Deep</title>";
    EXPECT_EQ(html::pageTitle(nested, "utf-8"), u"Deep"_s);
    const QByteArray script = "<script><!--" + QByteArray("<script></script>").repeated(30'000) + "</script>";
    EXPECT_EQ(html::pageTitle(script, "utf-8"), std::nullopt);
    const QByteArray references =
        "<title>" + QByteArray("&").repeated(250'000) + "&amp" + QByteArray(250'000, 'a') + "</title>";
    EXPECT_EQ(html::pageTitle(references, "utf-8").value_or(QString()).size(), 300);
}

} // namespace
} // namespace vorla::testing
