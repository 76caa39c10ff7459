/*
 * Checks how a styled text is laid out into a limited number of lines of a given width. Each test
 * builds a layout from a text, a font, a width and a line limit, then compares the strings it
 * reports line by line with the source text. The cut line must still be a prefix of the source
 * plus an ellipsis, so the tests peel the ellipsis off and compare the rest.
 */
#include "Features/Overlay/Views/Common/ElidedTextLayout.h"

#include "DesignSystem/VorlaFont.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

constexpr QChar ellipsis(0x2026);

// Whether a text may end at `position` without splitting a character as the user sees it.
bool isCharacterBoundary(const QString& text, qsizetype position) {
    // A user-visible character can span several UTF-16 units. The family emoji takes 8 (three
    // pairs and two joiners), so with that text 8 and 16 are boundaries and 10 is not.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

TEST(ElidedTextLayoutTest, ALineThatDoesNotFitEndsInAnEllipsisAfterAWholeCharacter) {
    const QFont font = VorlaFont::system(15, QFont::Medium);
    constexpr qreal width = 240;
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"a long title", u"Quarterly planning with finance and the board "_s.repeated(110)},
        {"a 100 KB status", QString(u"word "_s).repeated(20 * 1024)},
        {"one long word", QString(u"x"_s).repeated(400)},
        {"family emoji", QString(u"👩‍👩‍👧"_s).repeated(60)},
        {"accents made of two code points", QString(u"e\u0301"_s).repeated(200)},
        {"a line break", u"First line\nsecond line"_s},
    };
    for (const auto& test : cases) {
        const ElidedTextLayout layout(StyledText::plain(test.text), font, QPalette(), width, 1);
        const QStringList lines = layout.lineTexts();
        ASSERT_EQ(lines.size(), 1) << test.name;
        const QString& shown = lines.front();
        ASSERT_TRUE(shown.endsWith(ellipsis)) << test.name;
        // The ellipsis is one UTF-16 unit, so dropping one unit leaves the part taken from the
        // source.
        const QString kept = shown.chopped(1);
        EXPECT_FALSE(kept.isEmpty()) << test.name;
        // The layout reports a line break as the Unicode line separator. Both are one unit long,
        // so the size of the kept text is also a valid position in the unreplaced text below.
        EXPECT_TRUE(QString(test.text).replace(u'\n', QChar::LineSeparator).startsWith(kept)) << test.name;
        EXPECT_TRUE(isCharacterBoundary(test.text, kept.size())) << test.name;
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(shown), width) << test.name;
    }
}

TEST(ElidedTextLayoutTest, TextThatFitsIsShownWholeAndOnlyTheLastOfSeveralLinesIsCut) {
    const QFont font = VorlaFont::system(13);
    const ElidedTextLayout fitting(StyledText::plain(u"Booked the venue"_s), font, QPalette(), 400, 1);
    EXPECT_EQ(fitting.lineTexts(), QStringList{u"Booked the venue"_s});

    const QString status =
        u"Sent the shortlist to the team and asked everyone for their dates "_s.repeated(20);
    const ElidedTextLayout wrapped(StyledText::plain(status), font, QPalette(), 300, 2);
    const QStringList lines = wrapped.lineTexts();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(status.startsWith(lines[0]));
    EXPECT_TRUE(lines[0].endsWith(u' ')) << "the first line breaks between words";
    EXPECT_TRUE(lines[1].endsWith(ellipsis));
    // The second line has to continue exactly where the first stopped, its trailing space
    // included, so nothing is lost between them.
    EXPECT_TRUE(status.mid(lines[0].size()).startsWith(lines[1].chopped(1)));
    EXPECT_GT(wrapped.height(), fitting.height());
}

} // namespace
} // namespace vorla
