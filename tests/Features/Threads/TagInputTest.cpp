/*
 * Pins down how typed text is split into a title and tag names, how a single name is normalized,
 * and where hashtags lie in a text. The three operations have to agree: a name that normalization
 * accepts must come back unchanged when it is written after a number sign and parsed. Names are
 * held composed and in lower case, so different spellings of one tag meet in one value.
 */
#include "Features/Threads/TagInput.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

struct ParseCase {
    QString text;
    QString title;
    QStringList tagNames;
};

TEST(TagInputTest, ParseSplitsTitleAndTags) {
    // In the first row "(#acme)" goes together with its parentheses, "#Q3" becomes "q3" and takes
    // the space before the comma with it, and the second "#acme" adds no duplicate. Brackets that
    // held no tag stay, as in "Call ( )", and a number sign directly after a letter or another
    // number sign remains title text.
    const ParseCase cases[] = {
        {QStringLiteral("Review (#acme) proposal #Q3 , then ship #acme"),
         QStringLiteral("Review proposal, then ship"),
         {QStringLiteral("acme"), QStringLiteral("q3")}},
        {QStringLiteral("#urgent fix"), QStringLiteral("fix"), {QStringLiteral("urgent")}},
        {QStringLiteral("issue#12 x#tag ##tag"), QStringLiteral("issue#12 x#tag ##tag"), {}},
        {QStringLiteral("Call (#a) [#b] {#c} now"),
         QStringLiteral("Call now"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("Fix it #tag."), QStringLiteral("Fix it."), {QStringLiteral("tag")}},
        {QStringLiteral("Call ( )"), QStringLiteral("Call ( )"), {}},
        {QStringLiteral("  Plain \n  title  "), QStringLiteral("Plain title"), {}},
        {QStringLiteral("#a #A #a"), QString(), {QStringLiteral("a")}},
        {QStringLiteral("#\u00dcberpr\u00fcfung"), QString(), {QStringLiteral("\u00fcberpr\u00fcfung")}},
        {QStringLiteral("#cafe\u0301 #caf\u00e9"), QString(), {QStringLiteral("caf\u00e9")}},
        {QStringLiteral("#123 #- #_"),
         QString(),
         {QStringLiteral("123"), QStringLiteral("-"), QStringLiteral("_")}},
        {QStringLiteral("Ship # it"), QStringLiteral("Ship # it"), {}},
        {QStringLiteral("\U0001F600 #a done"), QStringLiteral("\U0001F600 done"), {QStringLiteral("a")}},
    };
    for (const ParseCase& testCase : cases) {
        const TagInput parsed = TagInput::parse(testCase.text);
        EXPECT_EQ(parsed.title, testCase.title) << testCase.text.toStdString();
        EXPECT_EQ(parsed.tagNames, testCase.tagNames) << testCase.text.toStdString();
    }
}

TEST(TagInputTest, NormalizedNameAcceptsOnlyTagNames) {
    // Outer whitespace and one leading number sign are dropped before the rest is judged as a
    // whole. Lower-casing can lengthen a name: U+0130 becomes "i" plus the combining dot U+0307.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral(" #Tag "), QStringLiteral("tag")},
        {QStringLiteral("Tag"), QStringLiteral("tag")},
        {QStringLiteral("#cafe\u0301"), QStringLiteral("caf\u00e9")},
        {QStringLiteral("\u0130stanbul"), QStringLiteral("i\u0307stanbul")},
        {QStringLiteral("\u05e9\u05dc\u05d5\u05dd"), QStringLiteral("\u05e9\u05dc\u05d5\u05dd")},
        {QStringLiteral("#"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral(" \n\t"), std::nullopt},
        {QStringLiteral("tag name"), std::nullopt},
        {QStringLiteral("#tag!"), std::nullopt},
        {QStringLiteral("##tag"), std::nullopt},
        {QStringLiteral("# tag"), std::nullopt},
        {QStringLiteral("\u0301a"), std::nullopt},
        {QStringLiteral("\U0001F600"), std::nullopt},
        // Alphabetic to Unicode, yet no letter to the hashtag pattern: a title could never carry it.
        {QStringLiteral("\u24b6"), std::nullopt},
        // A joiner inside a character would end the hashtag there.
        {QStringLiteral("a\u200db"), std::nullopt},
        // Composing puts the acute accent first, and no name starts with a mark.
        {QStringLiteral("\u0345\u0301"), std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TagInput::normalizedName(text), expected) << text.toStdString();
    }
}

TEST(TagInputTest, EveryAcceptedNameIsFoundAgainAsAHashtag) {
    const QString names[] = {QStringLiteral("Tag"),           QStringLiteral("cafe\u0301"),
                             QStringLiteral("\u0130stanbul"), QStringLiteral("\u2167"),
                             QStringLiteral("x_1-2"),         QStringLiteral("\u0e44\u0e17\u0e22")};
    for (const QString& name : names) {
        // The parsed tag is compared with the normalized name, not the input, because "Tag" comes
        // back as "tag" and the decomposed "cafe" spelling comes back composed.
        const std::optional<QString> normalized = TagInput::normalizedName(name);
        ASSERT_TRUE(normalized) << name.toStdString();
        EXPECT_EQ(TagInput::parse(QStringLiteral("Title #") + *normalized).tagNames,
                  QStringList{*normalized});
    }
}

TEST(TagInputTest, RangesCountUtf16Units) {
    EXPECT_EQ(TagInput::ranges(QStringLiteral("\U0001F600 #a")), (QList<TextRange>{{3, 2}}));
    // The second range starts at 10, after the parenthesis at 9: brackets are outside a hashtag's
    // range even though parsing removes them from the title.
    EXPECT_EQ(TagInput::ranges(QStringLiteral("#one and (#two)")), (QList<TextRange>{{0, 4}, {10, 4}}));
    EXPECT_TRUE(TagInput::ranges(QStringLiteral("a#b ## # #!")).isEmpty());
    // The pattern accepts a leading combining mark, but no tag name starts with one.
    EXPECT_TRUE(TagInput::ranges(QStringLiteral("#\u0301a")).isEmpty());
}

} // namespace
} // namespace vorla::testing
