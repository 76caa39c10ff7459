#include "DesignSystem/EscapedText.h"
#include "DesignSystem/InlineMarkdown.h"
#include "DesignSystem/SearchHighlight.h"
#include "Features/Overlay/Views/List/ThreadRowPainter.h"
#include "support/TestCalendar.h"
#include "support/TestThreads.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <random>

namespace vorla::testing {
namespace {

// Everything that turns what a user typed into rich text on screen (rendered Markdown, search highlights,
// escaped tooltips), fed markup an attacker would paste and random mutations of it, then texts long
// enough that anything slower than linear never finishes. The seed is fixed, so a failure repeats.

using namespace Qt::Literals::StringLiterals;

const QList<QString>& hostileSeeds() {
    static const QList<QString> seeds = {
        // Markup Qt's rich-text engine would act on: images it loads, links it opens, a document type.
        uR"(<img src="/dev/zero">)"_s,
        uR"(<a href="file:///tmp/run.desktop">notes</a>)"_s,
        u"<!DOCTYPE html><p>page</p>"_s,
        u"<?xml version=\"1.0\"?><b>x</b>"_s,
        u"&lt;img src=x&gt; &#60;b&#62; &amp;"_s,
        uR"([&lt;img src="/dev/zero"&gt; Fix](https://linear.app/acme/issue/ENG-42/fix))"_s,
        u"**<b>bold</b>** _<i>it</i>_ `<img src=x>`"_s,
        u"[https://bank.example](ssh://attacker.example/) [x](vorla://thread/00000000-0000-4000-8000-000000000001)"_s,
        u"<https://a.example> <mailto:a@b> <script>alert(1)</script>"_s,
        // Markers that never close, and closers without openers.
        u"~~a ~~a ~~a ~~a"_s,
        u"~~~~~~~~~~~~"_s,
        u"a~~ b~~ ~~c~~~d~~"_s,
        u"**a **a **a __a __a"_s,
        u"[[[[[[[[ ]]]]]]]] (((((((("_s,
        u"`````` `a`` ```b`"_s,
        // Line breaks of every kind, and characters that are many code units.
        u"line\r\nline\u2028line\u2029line\u0085"_s,
        u"🎉~~👩‍💻~~🇩🇪 e\u0301"_s,
    };
    return seeds;
}

const QStringList& tokens() {
    static const QStringList pieces = {u"<"_s,  u">"_s,  u"<img src=x>"_s, u"</a>"_s, u"~~"_s, u"**"_s,
                                       u"_"_s,  u"`"_s,  u"["_s,           u"]("_s,   u")"_s,  u"&lt;"_s,
                                       u"\n"_s, u"\\"_s, u"🎉"_s,           u" "_s};
    return pieces;
}

class Mutator {
public:
    explicit Mutator(std::uint32_t seed)
        : m_random(seed) {}

    QString mutate() {
        QString text = hostileSeeds().at(pick(0, hostileSeeds().size() - 1));
        for (qsizetype step = pick(1, 6); step > 0; --step) {
            const qsizetype at = pick(0, text.size());
            switch (pick(0, 3)) {
            case 0:
                text.insert(at, tokens().at(pick(0, tokens().size() - 1)));
                break;
            case 1:
                text.remove(at, pick(1, 6));
                break;
            case 2:
                text.insert(at, QChar(static_cast<char16_t>(pick(1, 0x2FFF))));
                break;
            default:
                text.insert(at, text.mid(at, pick(1, 24)));
                break;
            }
        }
        return text;
    }

    QList<TextRange> ranges(const QString& text) {
        QList<TextRange> ranges;
        for (qsizetype count = pick(0, 4); count > 0; --count) {
            const qsizetype location = pick(-1, text.size());
            ranges.append({location, pick(-1, 8)});
        }
        return ranges;
    }

    qsizetype pick(qsizetype low, qsizetype high) {
        return std::uniform_int_distribution<qsizetype>(low, high)(m_random);
    }

private:
    std::mt19937 m_random;
};

void expectRunsInOrderInside(const StyledText& text) {
    qsizetype previousEnd = 0;
    for (const StyledText::Run& run : text.runs) {
        EXPECT_GE(run.range.location, previousEnd);
        EXPECT_GT(run.range.length, 0);
        EXPECT_LE(run.range.end(), text.text.size());
        EXPECT_TRUE(run.styles || run.link);
        if (run.link) {
            EXPECT_TRUE(run.link->isValid());
        }
        previousEnd = run.range.end();
    }
}

// What reaches a rich-text reader is text Qt shows as it is, or else holds no markup but the paragraph and
// line breaks escaping adds, and the reader finds neither an image nor a link in it.
void expectEscaped(const QString& text) {
    const QString escaped = escapedForRichText(text);
    if (!Qt::mightBeRichText(escaped)) {
        EXPECT_EQ(escaped, text);
        return;
    }
    // Not a regular expression: the text may hold half a surrogate pair, which no expression reads.
    EXPECT_FALSE(QString(escaped).remove(u"<p>"_s).remove(u"</p>"_s).remove(u"<br>"_s).contains(u'<'))
        << escaped.toStdString();
    QTextDocument document;
    document.setHtml(escaped);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            EXPECT_FALSE(format.isImageFormat() || format.isAnchor()) << escaped.toStdString();
        }
    }
}

void checkRichText(const QString& text, Mutator& mutator) {
    SCOPED_TRACE(text.toStdString());
    const StyledText rendered = InlineMarkdown::render(text);
    expectRunsInOrderInside(rendered);
    for (const bool markdown : {false, true}) {
        const StyledText highlighted = SearchHighlight::text(text, mutator.ranges(text), markdown);
        expectRunsInOrderInside(highlighted);
        EXPECT_TRUE(highlighted.text == text || highlighted.text == rendered.text);
        for (const StyledText::Run& run : highlighted.runs) {
            EXPECT_FALSE(run.link);
        }
    }
    expectEscaped(text);
}

TEST(RichTextFuzzTest, HostileMarkupAndItsMutationsStayText) {
    constexpr int mutations = 3000;
    Mutator mutator(20270314);
    for (const QString& seed : hostileSeeds()) {
        checkRichText(seed, mutator);
    }
    for (int iteration = 0; iteration < mutations && !HasFatalFailure(); ++iteration) {
        checkRichText(mutator.mutate(), mutator);
    }
}

TEST(RichTextFuzzTest, AMillionCharacterStatusIsRenderedInOnePass) {
    // Each of these once took the GUI from seconds to hours: a finder of character boundaries built for
    // every match, a strikethrough marker that looked for its partner to the end of the text.
    const QString unclosed = u"~~a "_s.repeated(250'000);
    EXPECT_EQ(InlineMarkdown::render(unclosed).text.size(), unclosed.size());
    EXPECT_EQ(InlineMarkdown::render(u"~~a~~ "_s.repeated(170'000)).runs.size(), 170'000);

    const QString title = u"w "_s.repeated(500'000);
    QList<TextRange> ranges;
    for (qsizetype location = 0; location < title.size(); location += 2) {
        ranges.append({location, 1});
    }
    for (const bool markdown : {false, true}) {
        EXPECT_EQ(SearchHighlight::text(title, ranges, markdown).runs.size(), title.size() / 2);
    }
}

TEST(RichTextFuzzTest, AListRowDrawsAMillionCharacterTitleAsFastAsAShortOne) {
    const QString title = u"w "_s.repeated(500'000);
    ThreadMatch match;
    match.thread = workThread(fixedID(1), title, {update(fixedID(2), Date(0), title)});
    match.subtitle = title;
    match.score = 1;
    for (qsizetype location = 0; location < title.size(); location += 2) {
        match.titleHighlights.append({location, 1});
        match.subtitleHighlights.append({location, 1});
    }
    const ThreadRowText text(match, {}, Date(0), berlinCalendar(), ThreadAging{});
    QImage image(700, ThreadRowPainter::searchHitHeight(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    ThreadRowPainter::paint(painter, image.rect(), {match, text, false, Date(0)}, QPalette());
    painter.end();
    qsizetype inked = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            inked += image.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 0) << "the row was drawn";
}

} // namespace
} // namespace vorla::testing
