/*
 * Checks how matches found in a source text become bold in the text on screen. Ranges count
 * positions in the source, Markdown markers included, while the runs of the result count positions
 * in the visible text. SearchHighlight::text() therefore has to take the matched words from the
 * source and mark them wherever they are shown. bolded() turns the strong spans into brackets for
 * easy comparison; the later tests read the runs themselves to check styles and links.
 */
#include "DesignSystem/SearchHighlight.h"

#include "DesignSystem/StyledSpans.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;

using Style = StyledText::Style;
using Styles = StyledText::Styles;

// The visible text with each strong span in brackets: what the row shows in bold.
QString bolded(const StyledText& text) {
    return testing::marked(text, Style::strong, u'[', u']');
}

TEST(SearchHighlightTest, EmphasisesEveryOccurrenceOfTheMatchedText) {
    struct Case {
        const char* name;
        QString source;
        QList<TextRange> ranges;
        bool markdown;
        QString shown;
    };
    // The range 7, 5 skips ship, a space and two stars to reach today. In abc abcabc the two
    // matches that touch become one span. In alpha beta, 8, 10 runs past the 10 characters and 0,
    // 0 is empty, so 6, 4 alone counts. The emoji before fix takes two UTF-16 units: 2, 3 is fix
    // itself, while 1, 4 starts inside the emoji and is dropped.
    const Case cases[] = {
        {"repeated text", u"abc abcabc"_s, {{0, 3}}, false, u"[abc] [abcabc]"_s},
        {"case-sensitive", u"Plan plan"_s, {{5, 4}}, false, u"Plan [plan]"_s},
        {"strong word stays strong", u"ship **today**"_s, {{7, 5}}, true, u"ship [today]"_s},
        {"match only in a link address falls back to the source",
         u"see [docs](https://plan.example)"_s,
         {{19, 4}},
         true,
         u"see [docs](https://[plan].example)"_s},
        {"unusable ranges are skipped", u"alpha beta"_s, {{8, 10}, {0, 0}, {6, 4}}, false, u"alpha [beta]"_s},
        {"repeated ranges change nothing", u"go go"_s, {{0, 2}, {3, 2}}, false, u"[go] [go]"_s},
        {"next to emoji", u"🎉fix👩‍💻fix"_s, {{2, 3}}, false, u"🎉[fix]👩‍💻[fix]"_s},
        {"a range splitting an emoji", u"🎉fix"_s, {{1, 4}}, false, u"🎉fix"_s},
        {"no ranges keeps the markdown rendering", u"**a** [b](https://x.example)"_s, {}, true, u"[a] b"_s},
    };
    for (const Case& example : cases) {
        EXPECT_EQ(bolded(SearchHighlight::text(example.source, example.ranges, example.markdown)),
                  example.shown)
            << example.name;
    }
}

TEST(SearchHighlightTest, MarkedSpansAreStrongInThePrimaryColourAndJoinTheirStyle) {
    const StyledText text = SearchHighlight::text(u"*alpha* beta"_s, {{1, 3}}, true);
    EXPECT_EQ(text.text, u"alpha beta"_s);
    // The match alp splits the emphasised word: its rest, ha, stays behind as a run of its own.
    ASSERT_EQ(text.runs.size(), 2);
    EXPECT_EQ(text.runs[0].range, (TextRange{0, 3}));
    EXPECT_EQ(text.runs[0].styles, Styles(Style::emphasis) | Style::strong | Style::primaryColor);
    EXPECT_EQ(text.runs[1].styles, Styles(Style::emphasis));
}

TEST(SearchHighlightTest, ASpanAcrossDifferentStylesBecomesStrongAlone) {
    // "alp" at the start crosses the end of the emphasis: that span loses the emphasis for strong alone.
    const StyledText text = SearchHighlight::text(u"*al*pha alp"_s, {{8, 3}}, true);
    // The source range 8, 3 is the last alp, yet the same letters at the start are marked too.
    // There al is emphasised and p is plain.
    EXPECT_EQ(text.text, u"alpha alp"_s);
    ASSERT_EQ(text.runs.size(), 2);
    EXPECT_EQ(text.runs[0].range, (TextRange{0, 3}));
    EXPECT_EQ(text.runs[0].styles, Styles(Style::strong) | Style::primaryColor);
    EXPECT_EQ(text.runs[1].range, (TextRange{6, 3}));
}

TEST(SearchHighlightTest, LinksShowAsTheirTextOnly) {
    const StyledText text = SearchHighlight::text(u"read [the plan](https://x.example)"_s, {{10, 4}}, true);
    EXPECT_EQ(text.text, u"read the plan"_s);
    for (const StyledText::Run& run : text.runs) {
        EXPECT_EQ(run.link, std::nullopt);
    }
    // In the source plan starts at 10, behind the opening bracket; in the visible text it starts
    // at 9, and that is where the bold must fall.
    EXPECT_EQ(bolded(text), u"read the [plan]"_s);
}

} // namespace
} // namespace vorla
