#include "Foundation/Uuid.h"

#include "support/TestPrinters.h"

#include <gtest/gtest.h>

using namespace vorla;

TEST(UuidTest, TextFormsAreUpperForJsonAndLowerForTheDatabase) {
    const QUuid id = QUuid::fromString(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    EXPECT_EQ(uuid::upperText(id), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(uuid::lowerText(id), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
}

TEST(UuidTest, ParsesOnlyTheCanonicalForm) {
    const QUuid expected = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(uuid::parse(u"0F8FAD5B-D9CB-469F-A165-70867728950E"), expected);
    EXPECT_EQ(uuid::parse(u"0f8fad5b-d9cb-469f-a165-70867728950e"), expected);
    const char16_t* rejected[] = {
        u"{0f8fad5b-d9cb-469f-a165-70867728950e}", u" 0f8fad5b-d9cb-469f-a165-70867728950e",
        u"0f8fad5bd9cb469fa16570867728950e",       u"0f8fad5b-d9cb-469f-a165-70867728950g",
        u"0f8fad5b-d9cb-469fa-165-70867728950e",   u"",
    };
    for (const char16_t* text : rejected) {
        EXPECT_FALSE(uuid::parse(text).has_value()) << QString::fromUtf16(text).toStdString();
    }
}
