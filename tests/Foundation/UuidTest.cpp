/*
 * Checks the conversion between ids and their text in both directions, using QUuid as the
 * independent reference. Fixed ids pin the written forms and the accepted input, near misses pin
 * what is refused, and random ids then go out as text and back. Parsing is tried on both UTF-16
 * and Latin-1 views, so the two must agree.
 */
#include "Foundation/Uuid.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

TEST(UuidTest, TextFormsAreUpperForJsonAndLowerForTheDatabase) {
    const QUuid id = QUuid::fromString(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    EXPECT_EQ(uuid::upperText(id), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(uuid::lowerText(id), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    // A null id is still written in full, with its leading zeros kept.
    EXPECT_EQ(uuid::lowerText(QUuid()), QStringLiteral("00000000-0000-0000-0000-000000000000"));
    const QUuid highest = QUuid::fromString(QStringLiteral("ffffffff-ffff-ffff-ffff-ffffffffffff"));
    EXPECT_EQ(uuid::lowerText(highest), QStringLiteral("ffffffff-ffff-ffff-ffff-ffffffffffff"));
}

TEST(UuidTest, ParsesOnlyTheCanonicalForm) {
    const QUuid expected = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(uuid::parse(u"0F8FAD5B-D9CB-469F-A165-70867728950E"), expected);
    EXPECT_EQ(uuid::parse(u"0f8fad5b-d9cb-469f-a165-70867728950e"), expected);
    // Several entries keep the right length of 36, so length alone can't refuse them: "469fa-165"
    // merely moves a hyphen by one place.
    const char16_t* rejected[] = {
        u"{0f8fad5b-d9cb-469f-a165-70867728950e}",
        u" 0f8fad5b-d9cb-469f-a165-70867728950e",
        u"0f8fad5bd9cb469fa16570867728950e",
        u"0f8fad5b-d9cb-469f-a165-70867728950g",
        u"0f8fad5b-d9cb-469fa-165-70867728950e",
        u"",
        // Characters next to the digit and letter ranges, and digits of other scripts.
        u"/f8fad5b-d9cb-469f-a165-70867728950e",
        u"0f8fad5b-d9cb-469f-a165-7086772895:e",
        u"0f8fad5b-d9cb-469f-a165-70867728950@",
        u"0f8fad5b-d9cb-469f-a165-70867728950`",
        u"0f8fad5b-d9cb-469f-a165-70867728950G",
        u"0f8fad5b-d9cb-469f-a165-7086772895\u0660e",
        u"0f8fad5b_d9cb-469f-a165-70867728950e",
        u"0f8fad5b-d9cb-469f-a165-70867728950e0",
    };
    for (const char16_t* text : rejected) {
        EXPECT_FALSE(uuid::parse(text).has_value()) << QString::fromUtf16(text).toStdString();
        // U+0660 becomes two bytes in UTF-8, so that entry is 36 units long above but 37 bytes
        // here.
        const QByteArray bytes = QString::fromUtf16(text).toUtf8();
        EXPECT_FALSE(uuid::parse(QLatin1StringView(bytes)).has_value()) << bytes.toStdString();
    }
}

TEST(UuidTest, ParsedTextGivesBackTheSameId) {
    for (int round = 0; round < 100; ++round) {
        const QUuid id = QUuid::createUuid();
        const QByteArray lower = uuid::lowerText(id).toLatin1();
        // Comparing with Qt's own text catches a mistake that writing and parsing might share,
        // which a round trip would hide.
        EXPECT_EQ(lower, id.toByteArray(QUuid::WithoutBraces));
        EXPECT_EQ(uuid::parse(QLatin1StringView(lower)), id) << lower.toStdString();
        EXPECT_EQ(uuid::parse(QStringView(uuid::upperText(id))), id);
    }
}

} // namespace
} // namespace vorla::testing
