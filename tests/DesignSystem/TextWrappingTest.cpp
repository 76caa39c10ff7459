/*
 * Pins how a text's wrap mode follows from its longest unbroken run of characters, and that a
 * QTextDocument carries that mode after textWrapping::apply or StyledTextDocument::fill. Setting
 * plain text leaves the document's text option as it was, so apply has to follow a change of text.
 */
#include "DesignSystem/TextWrapping.h"

#include "DesignSystem/StyledTextDocument.h"

#include <QApplication>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr auto atBoundaries = QTextOption::WrapAtWordBoundaryOrAnywhere;
constexpr auto anywhere = QTextOption::WrapAnywhere;

TEST(TextWrappingTest, BreaksAnywhereOnlyTextHoldingARunTooLongToMeasureWordByWord) {
    // A run of 2000 characters still wraps at word boundaries and 2001 does not. The last case
    // strings four such runs together, over 8000 characters, so it fails if a tab, a line feed or
    // a paragraph separator stops ending a run.
    const QString longestWord(2000, u'w');
    const struct {
        const char* name;
        QString text;
        QTextOption::WrapMode mode;
    } cases[] = {
        {"empty", QString(), atBoundaries},
        {"prose", u"Waiting on the venue to confirm the date"_s, atBoundaries},
        {"the longest run still measured word by word", u"see "_s + longestWord + u" later"_s, atBoundaries},
        {"one character more", longestWord + u'w', anywhere},
        {"a long run after prose", u"pasted: "_s + QString(100'000, u'w'), anywhere},
        {"long runs cut by line breaks and tabs",
         longestWord + u'\n' + longestWord + u'\t' + longestWord + QChar::ParagraphSeparator + longestWord,
         atBoundaries},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(textWrapping::modeFor(test.text), test.mode) << test.name;
    }
}

// A document follows its text both ways: a long run pasted in and taken out again.
TEST(TextWrappingTest, ADocumentTakesTheModeItsCurrentTextNeeds) {
    QTextDocument document;
    document.setPlainText(QString(5000, u'w'));
    textWrapping::apply(document);
    EXPECT_EQ(document.defaultTextOption().wrapMode(), anywhere);
    document.setPlainText(u"Venue booked"_s);
    textWrapping::apply(document);
    EXPECT_EQ(document.defaultTextOption().wrapMode(), atBoundaries);

    // No apply follows here: fill has to set the mode itself, starting from a document left at
    // word boundaries.
    StyledTextDocument::fill(document, StyledText::plain(QString(5000, u'w')), QApplication::font(),
                             QPalette());
    EXPECT_EQ(document.defaultTextOption().wrapMode(), anywhere);
}

} // namespace
} // namespace vorla
