/*
 * Checks how inline Markdown turns into styled text: markers vanish, block syntax and white space
 * stay as typed, and styles and links become runs over ranges of the visible text. The tests
 * mainly call InlineMarkdown::render(), which falls back to plain text for a source that parse()
 * turns down; the white space cases call parse() directly, so that such a fallback can't pass for
 * success. stylesOf() looks up styles by visible words, while testing::marked() writes the
 * struck-out ranges back into a string to compare.
 */
#include "DesignSystem/InlineMarkdown.h"

#include "DesignSystem/StyledSpans.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;

using Style = StyledText::Style;
using Styles = StyledText::Styles;

// The styles of the first occurrence of a piece of the visible text.
Styles stylesOf(const StyledText& text, const QString& piece) {
    const qsizetype start = text.text.indexOf(piece);
    // A missing piece fails here without stopping the test. With start at -1 no run can hold it,
    // so the lookup goes on to return no styles.
    EXPECT_GE(start, 0) << piece.toStdString() << " not in " << text.text.toStdString();
    for (const StyledText::Run& run : text.runs) {
        // The run has to hold the whole piece. A piece outside the runs, or one that straddles two
        // of them, gives no styles, which is also how plain text reads.
        if (run.range.location <= start && start + piece.size() <= run.range.end()) {
            return run.styles;
        }
    }
    return {};
}

TEST(InlineMarkdownTest, ShowsInlineMarkupWithoutItsMarkers) {
    const StyledText text = InlineMarkdown::render(u"Ship **today** with `make` and *care*, not ~~later~~"_s);
    EXPECT_EQ(text.text, u"Ship today with make and care, not later"_s);
    EXPECT_EQ(stylesOf(text, u"today"_s), Styles(Style::strong));
    EXPECT_EQ(stylesOf(text, u"make"_s), Styles(Style::code));
    EXPECT_EQ(stylesOf(text, u"care"_s), Styles(Style::emphasis));
    EXPECT_EQ(stylesOf(text, u"later"_s), Styles(Style::strikethrough));
    EXPECT_EQ(stylesOf(text, u"Ship "_s), Styles());
}

TEST(InlineMarkdownTest, StrikethroughNeedsTwoTildesHuggingTheTextOnBothSides) {
    struct Case {
        QString source;
        QString shown;
    };
    // Opening tildes need something other than white space after them, closing ones before them.
    // In the case with open, a and b, the middle pairs follow a space and can't close, so the
    // final pair closes the first and the tildes between stay text. Runs of three or four tildes
    // aren't a pair and stay too, as does a single one.
    const Case cases[] = {
        {u"~~gone~~ and ~~this too~~"_s, u"~gone~ and ~this too~"_s},
        {u"~~a~~~~b~~"_s, u"~a~~~~b~"_s},
        {u"~~ spaced~~ ~~spaced ~~"_s, u"~~ spaced~~ ~~spaced ~~"_s},
        {u"~~~three~~~ ~single~"_s, u"~~~three~~~ ~single~"_s},
        {u"~~open ~~a ~~b~~"_s, u"~open ~~a ~~b~"_s},
        {u"~~never closed ~~a ~~b"_s, u"~~never closed ~~a ~~b"_s},
        {u"~~🎉~~ ~~a\n~~"_s, u"~🎉~ ~~a\n~~"_s},
        {u"~~across\nlines~~"_s, u"~across\nlines~"_s},
    };
    for (const Case& example : cases) {
        // marked() puts one tilde at both ends of a struck-out span, so a pair in the source that
        // shows as a single tilde was read as a marker.
        EXPECT_EQ(testing::marked(InlineMarkdown::render(example.source), Style::strikethrough, u'~', u'~'),
                  example.shown)
            << example.source.toStdString();
    }
}

TEST(InlineMarkdownTest, KeepsWhiteSpaceAndBlockSyntaxAsTyped) {
    struct Case {
        QString source;
        QString shown;
    };
    const Case cases[] = {
        {u"first line\nsecond   line"_s, u"first line\nsecond   line"_s},
        {u"# not a heading"_s, u"# not a heading"_s},
        {u"- not a list\n> nor a quote\n1. nor this"_s, u"- not a list\n> nor a quote\n1. nor this"_s},
        {u"    indented stays\n\n\nafter blank lines"_s, u"    indented stays\n\n\nafter blank lines"_s},
        {u"***"_s, u"***"_s},
        {u"```\ncode fence"_s, u"```\ncode fence"_s},
        {u"[ref]: https://example.com"_s, u"[ref]: https://example.com"_s},
        {u"trailing spaces  \nkept\r\nand returns"_s, u"trailing spaces  \nkept\r\nand returns"_s},
        {u"  "_s, u"  "_s},
        {QString(), QString()},
    };
    for (const Case& example : cases) {
        // An empty source and one of two spaces have to give a text as well, not std::nullopt. The
        // check after this ends the test on failure, because the value inside is read next.
        const std::optional<StyledText> text = InlineMarkdown::parse(example.source);
        ASSERT_TRUE(text) << example.source.toStdString();
        EXPECT_EQ(text->text, example.shown) << example.source.toStdString();
    }
}

TEST(InlineMarkdownTest, EmphasisNextToLineBreaksStillOpensAndCloses) {
    // The closing underscore stands right before a line break and the opening stars right after
    // one. The breaks must let both work and still be there in the visible text.
    const StyledText text = InlineMarkdown::render(u"_one_\n**two**\nthree"_s);
    EXPECT_EQ(text.text, u"one\ntwo\nthree"_s);
    EXPECT_EQ(stylesOf(text, u"one"_s), Styles(Style::emphasis));
    EXPECT_EQ(stylesOf(text, u"two"_s), Styles(Style::strong));
}

TEST(InlineMarkdownTest, MarkupTheUserTypedStaysText) {
    const StyledText text = InlineMarkdown::render(u"<b>bold?</b> <img src=x onerror=alert(1)> &amp;"_s);
    EXPECT_EQ(text.text, u"<b>bold?</b> <img src=x onerror=alert(1)> &"_s);
    // The tags come through letter by letter, while the entity is decoded to a bare ampersand. No
    // runs means nothing was styled or linked.
    EXPECT_TRUE(text.runs.isEmpty());
}

TEST(InlineMarkdownTest, LinksCarryTheirAddressOverTheirText) {
    const StyledText text =
        InlineMarkdown::render(u"See [the **spec** doc](https://example.com/a) and <https://b.example>"_s);
    EXPECT_EQ(text.text, u"See the spec doc and https://b.example"_s);
    const qsizetype the = text.text.indexOf(u"the"_s);
    EXPECT_EQ(text.linkAt(the), QUrl(u"https://example.com/a"_s));
    // The link spans plain and bold words, so its address has to lie over the bold one too,
    // alongside the strong style.
    EXPECT_EQ(text.linkAt(text.text.indexOf(u"spec"_s)), QUrl(u"https://example.com/a"_s));
    EXPECT_EQ(stylesOf(text, u"spec"_s), Styles(Style::strong));
    EXPECT_EQ(text.linkAt(text.text.indexOf(u"b.example"_s)), QUrl(u"https://b.example"_s));
    // Position 0 is the S of See; the link starts at 4.
    EXPECT_EQ(text.linkAt(0), std::nullopt);
    EXPECT_TRUE(text.withoutLinks().linkAt(the) == std::nullopt);
}

TEST(InlineMarkdownTest, KeepsEmojiAndTheirPositions) {
    const StyledText text = InlineMarkdown::render(u"👩‍💻 **done** 🎉"_s);
    EXPECT_EQ(text.text, u"👩‍💻 done 🎉"_s);
    const qsizetype done = text.text.indexOf(u"done"_s);
    // Ranges count UTF-16 units, as QString does. The first emoji is two surrogate pairs and a
    // joiner, 5 units, so after the space the word starts at 6 and the run ends at 10.
    ASSERT_EQ(text.runs.size(), 1);
    EXPECT_EQ(text.runs.first().range, (TextRange{done, 4}));
}

TEST(InlineMarkdownTest, TextThatUsesEveryLineBreakStandInIsShownPlain) {
    QString source = u"a\n*b*"_s;
    // All eleven spaces from U+2000 to U+200A go into a source that also has a real line break,
    // which leaves parse() no unused one to stand in for that break.
    for (char16_t space = u'\u2000'; space <= u'\u200A'; ++space) {
        source += QChar(space);
    }
    EXPECT_EQ(InlineMarkdown::parse(source), std::nullopt);
    // The stars around b stay visible here, as nothing is read as markup.
    EXPECT_EQ(InlineMarkdown::render(source), StyledText::plain(source));
}

} // namespace
} // namespace vorla
