/*
 * Checks which hashtag, if any, a caret touches, by running one static query over literal texts
 * and comparing the whole optional result. An expected completion pairs the range of the entire
 * token, number sign included, with just the part between that sign and the caret. Positions count
 * UTF-16 units, so an emoji takes two.
 */
#include "Features/Threads/TagCompletion.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

struct CompletionCase {
    QString text;
    TextRange selection;
    std::optional<TagCompletion> completion;
};

TextRange caret(qsizetype location) {
    return {location, 0};
}

TEST(TagCompletionTest, FindsTheTokenAtTheCaret) {
    // In "see #design today" with the caret at 7, the token starts at 4 and is 7 long, while the
    // query is "de", the text from 5 to 7.
    const CompletionCase cases[] = {
        {QStringLiteral("#"), caret(1), TagCompletion{{0, 1}, QString()}},
        {QStringLiteral("(#urgent"), caret(8), TagCompletion{{1, 7}, QStringLiteral("urgent")}},
        {QStringLiteral("x#urgent"), caret(8), std::nullopt},
        {QStringLiteral("#design"), caret(4), TagCompletion{{0, 7}, QStringLiteral("des")}},
        {QStringLiteral("see #design today"), caret(7), TagCompletion{{4, 7}, QStringLiteral("de")}},
        {QStringLiteral("#a #b"), caret(5), TagCompletion{{3, 2}, QStringLiteral("b")}},
        {QStringLiteral("#caf\u00e92. next"), caret(6), TagCompletion{{0, 6}, QStringLiteral("caf\u00e92")}},
        {QStringLiteral("#caf\u00e92. next"), caret(7), std::nullopt},
        {QStringLiteral("ab #tag"), caret(3), std::nullopt},
        {QStringLiteral("#tag"), caret(0), std::nullopt},
        {QStringLiteral("\U0001F600 #a"), caret(5), TagCompletion{{3, 2}, QStringLiteral("a")}},
    };
    for (const CompletionCase& testCase : cases) {
        EXPECT_EQ(TagCompletion::query(testCase.text, testCase.selection), testCase.completion)
            << testCase.text.toStdString() << " @" << testCase.selection.location;
    }
}

TEST(TagCompletionTest, RefusesSelectionsOutsideOrInsideCharacters) {
    // The emoji fills units 1 and 2, so caret 2 would split its surrogate pair and is refused.
    // Caret 1 sits right after the first number sign and gives an empty query.
    const QString text = QStringLiteral("#\U0001F600 #tag");
    EXPECT_EQ(TagCompletion::query(QStringLiteral("#tag"), {1, 2}), std::nullopt);
    EXPECT_EQ(TagCompletion::query(QStringLiteral("#tag"), caret(5)), std::nullopt);
    EXPECT_EQ(TagCompletion::query(QStringLiteral("#tag"), caret(-1)), std::nullopt);
    EXPECT_EQ(TagCompletion::query(text, caret(2)), std::nullopt);
    EXPECT_EQ(TagCompletion::query(text, caret(1)), (TagCompletion{{0, 1}, QString()}));
    EXPECT_EQ(TagCompletion::query(text, caret(8)), (TagCompletion{{4, 4}, QStringLiteral("tag")}));
}

} // namespace
} // namespace vorla::testing
