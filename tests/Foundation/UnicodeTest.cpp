/*
 * Checks the text helpers in unicode: comparing composed and decomposed forms, splitting and
 * collapsing white space, counting and cutting by user-perceived characters, and shortening a
 * quote to one line. The inputs are small tables of texts where code units, code points and
 * visible characters differ in number.
 */
#include "Foundation/Unicode.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

TEST(UnicodeTest, CanonicalEquivalence) {
    const QString precomposed = QStringLiteral("caf\u00e9");
    const QString decomposed = QStringLiteral("cafe\u0301");
    // QString compares code units, so é as one character (4 units in all) and as e with a
    // combining accent (5 units) are different strings until they are normalized.
    EXPECT_NE(precomposed, decomposed);
    EXPECT_TRUE(unicode::canonicallyEqual(precomposed, decomposed));
    EXPECT_EQ(unicode::nfc(decomposed), precomposed);
    EXPECT_FALSE(unicode::canonicallyEqual(precomposed, QStringLiteral("cafe")));
}

TEST(UnicodeTest, SplitsOnEveryWhiteSpaceCharacter) {
    // A run of white space separates only once and the ends give no empty pieces, so a blank text
    // has no pieces at all. The no-break space, the line separator and the ideographic space count
    // as well.
    struct Case {
        QString text;
        QStringList pieces;
    };
    const Case cases[] = {
        {QStringLiteral("  Design\treview\n"), {QStringLiteral("Design"), QStringLiteral("review")}},
        {QStringLiteral("a\u00a0b\u2028c\u3000d"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {QStringLiteral("   "), {}},
        {QStringLiteral("\U0001F600 x"), {QStringLiteral("\U0001F600"), QStringLiteral("x")}},
        {QString(), {}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(unicode::splitOnWhiteSpace(testCase.text), testCase.pieces) << testCase.text.toStdString();
    }
    EXPECT_EQ(unicode::collapseWhiteSpace(u"  Fix   the\nbuild "), QStringLiteral("Fix the build"));
}

// Telling a collapsed text without collapsing it gives just what comparing with the collapsed form gives.
TEST(UnicodeTest, TellsACollapsedTextWithoutCollapsingIt) {
    const QString texts[] = {
        QString(),
        QStringLiteral("Fix the build"),
        QStringLiteral(" Fix"),
        QStringLiteral("Fix "),
        QStringLiteral(" "),
        QStringLiteral("Fix  the"),
        QStringLiteral("a\tb"),
        QStringLiteral("a\u00a0b"),
        QStringLiteral("a\u3000"),
        QStringLiteral("\U0001F600 x"),
        QStringLiteral("a\u001fb"),
    };
    for (const QString& text : texts) {
        EXPECT_EQ(unicode::isWhiteSpaceCollapsed(text), unicode::collapseWhiteSpace(text) == text)
            << text.toStdString();
    }
}

TEST(UnicodeTest, CountsUserPerceivedCharacters) {
    // Three emoji held together by two joiners: 5 code points and 8 UTF-16 units, but one
    // character to the reader.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    EXPECT_EQ(unicode::graphemeCount(family), 1);
    EXPECT_EQ(unicode::graphemeCount(QStringLiteral("e\u0301x")), 2);
    EXPECT_EQ(unicode::graphemePrefix(family + QStringLiteral("ab"), 2), family + QStringLiteral("a"));
    // A count beyond the end gives the whole text.
    EXPECT_EQ(unicode::graphemePrefix(u"ab", 5), QStringLiteral("ab"));
}

TEST(UnicodeTest, ElidesAQuoteToOneLineKeepingItsEnds) {
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // The count includes the ellipsis. With 11 letters and a count of 10, 9 letters remain, and
    // the odd one goes to the front: 5, the ellipsis, 4. A text that fits is not cut. A carriage
    // return with its line feed becomes one space, two carriage returns become two, and a tab or a
    // space at the ends stays.
    const struct {
        QString text;
        qsizetype count;
        QString quoted;
    } cases[] = {
        {QStringLiteral("short"), 10, QStringLiteral("short")},
        {QStringLiteral(" two\nlines\r\nand\u2028more\t"), 40, QStringLiteral(" two lines and more\t")},
        {QStringLiteral("a\r\rb"), 40, QStringLiteral("a  b")},
        {QStringLiteral("abcdefghij"), 10, QStringLiteral("abcdefghij")},
        {QStringLiteral("abcdefghijk"), 10, QStringLiteral("abcde…hijk")},
        // A character of several code points is kept whole or left out whole.
        {family.repeated(6) + QStringLiteral("e\u0301").repeated(6), 5,
         family + family + QStringLiteral("…e\u0301e\u0301")},
    };
    for (const auto& quote : cases) {
        EXPECT_EQ(unicode::elidedToOneLine(quote.text, quote.count), quote.quoted)
            << quote.text.toStdString();
    }
    // A megabyte of text is read once.
    const QString link =
        QStringLiteral("https://a.example/") + QString(1'000'000, u'a') + QStringLiteral("/end");
    // Of the 60 characters one is the ellipsis, which leaves 30 in front and 29 behind. The text
    // is plain ASCII, so units and characters are the same here.
    EXPECT_EQ(unicode::elidedToOneLine(link, 60), link.first(30) + u'…' + link.last(29));
}

} // namespace
} // namespace vorla::testing
