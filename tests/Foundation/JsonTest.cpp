/*
 * Checks the JSON writers and the strict readers, mostly by writing a value, parsing the bytes and
 * comparing the result. The writers return finished pieces of JSON that writeArray and writeObject
 * join together. The readers return either a value or an error with a kind, and ObjectReader
 * collects errors across several calls so that they can be checked once at the end.
 */
#include "Foundation/Json.h"

#include <QJsonDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// The number travels as the one element of an array, such as [0.1]. A failed parse is reported and
// gives NaN, which then fails the caller's comparison too.
double readBack(const QByteArray& number) {
    const JsonDecoded<QJsonValue> array = json::parse("[" + number + "]");
    EXPECT_TRUE(array.has_value()) << number.toStdString();
    return array ? array->toArray().at(0).toDouble() : std::nan("");
}

// Compares the bytes, because == would treat 0.0 and -0.0 as equal.
bool sameBits(double first, double second) {
    return std::memcmp(&first, &second, sizeof first) == 0;
}

TEST(JsonTest, NumbersReadBackBitForBit) {
    // Includes the smallest and largest positive doubles, and the direct neighbour of 790000000,
    // which reads back as a different number if too few digits are written.
    std::vector<double> numbers = {0.0,
                                   1.0,
                                   0.1,
                                   -1.5,
                                   790000000.0,
                                   790000000.123456789,
                                   1e-7,
                                   1e16,
                                   1e300,
                                   std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::max(),
                                   std::nextafter(790000000.0, 1e10)};
    // The fixed seed repeats the same numbers on each run, so a failure can be reproduced.
    std::mt19937_64 generator(42);
    std::uniform_real_distribution<double> dates(-1e10, 1e10);
    for (int index = 0; index < 2000; ++index) {
        numbers.push_back(dates(generator));
    }
    for (const double number : numbers) {
        const QByteArray written = json::writeNumber(number);
        EXPECT_TRUE(sameBits(readBack(written), number)) << written.toStdString();
    }
    // A whole number is written without a fraction or an exponent.
    EXPECT_EQ(json::writeNumber(790000000.0), "790000000");
    // Qt reads every whole number as an integer, so negative zero comes back as zero, which compares equal.
    EXPECT_EQ(readBack(json::writeNumber(-0.0)), 0.0);
    // JSON has no way to write NaN, so null takes its place.
    EXPECT_EQ(json::writeNumber(std::nan("")), "null");
}

TEST(JsonTest, StringsAreEscapedAndReadBack) {
    const QString text = u"quote \" backslash \\ slash / tab \t line\n bell \u0007 caf\u00e9 \U0001F600"_s;
    const QByteArray written = json::writeString(text);
    // JSON forbids a raw line break inside a string, so it has to come out as an escape.
    EXPECT_FALSE(written.contains('\n'));
    EXPECT_EQ(json::parse("[" + written + "]")->toArray().at(0).toString(), text);
}

TEST(JsonTest, AByteOrderMarkStartingAStringIsKept) {
    // Qt's reader drops a U+FEFF that starts a string unless it is written as an escape.
    for (const QString& text : {u"\uFEFF"_s, u"\uFEFFlabel"_s, u"a\uFEFF"_s, u"\uFEFF\uFEFF"_s}) {
        // The mark is tried alone, first, last and doubled, so one that is lost or added shows up
        // wherever it stands.
        const QByteArray written = json::writeString(text);
        EXPECT_EQ(json::parse("[" + written + "]")->toArray().at(0).toString(), text)
            << written.toStdString();
        EXPECT_EQ(json::parse("{\"k\":" + written + "}")->toObject().value(u"k").toString(), text);
    }
}

TEST(JsonTest, ObjectsKeepTheirKeyOrderAndLeaveOutAbsentMembers) {
    // Values are passed in as JSON already written. An absent member is left out altogether
    // instead of becoming null. The order is that of the list; a QJsonObject would sort the keys
    // and put apple first.
    const QByteArray written = json::writeObject({
        {"zebra"_L1, json::writeInteger(1)},
        {"absent"_L1, std::nullopt},
        {"apple"_L1, json::writeArray({json::writeString(u"a"), json::writeInteger(-2)})},
    });
    EXPECT_EQ(written, R"({"zebra":1,"apple":["a",-2]})");
}

TEST(JsonTest, IntegersMustBeWholeAndFitSixtyFourBits) {
    struct Case {
        QByteArray json;
        std::optional<qint64> integer;
    };
    // What counts is the value, not the spelling, so 4.0 is accepted. The largest 64-bit integer
    // has no exact double, so reading it through one would change it. 1e30 is whole but too large,
    // and a number in quotes is not converted.
    const Case cases[] = {
        {"12", 12},
        {"-3", -3},
        {"4.0", 4},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"1.5", std::nullopt},
        {"1e30", std::nullopt},
        {"\"12\"", std::nullopt},
    };
    for (const Case& testCase : cases) {
        const JsonDecoded<qint64> integer =
            json::readInteger(json::parse("[" + testCase.json + "]")->toArray().at(0));
        // Turns any error into an empty optional, so the table says just whether reading fails and
        // not why.
        EXPECT_EQ(integer ? std::optional(*integer) : std::nullopt, testCase.integer)
            << testCase.json.toStdString();
    }
}

TEST(JsonTest, UuidsAreReadStrictly) {
    // Letter case does not matter: the upper-case text gives the same ID as the lower-case one.
    EXPECT_EQ(json::readUuid(u"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"_s),
              QUuid::fromString(u"6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    // Braces, a leading space and missing hyphens are each rejected. QUuid's own parser is more
    // lenient, at least about braces.
    for (const QString& malformed :
         {u"{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}"_s, u" 6BA7B810-9DAD-11D1-80B4-00C04FD430C8"_s,
          u"6BA7B8109DAD11D180B400C04FD430C8"_s, u"not a uuid"_s}) {
        const JsonDecoded<QUuid> id = json::readUuid(malformed);
        ASSERT_FALSE(id.has_value()) << malformed.toStdString();
        EXPECT_EQ(id.error().kind, JsonDecodingError::Kind::invalidValue);
    }
    // A value that isn't a string is a type mismatch, while a string of the wrong form is an
    // invalid value.
    EXPECT_EQ(json::readUuid(QJsonValue(3)).error().kind, JsonDecodingError::Kind::typeMismatch);
}

TEST(JsonTest, ReaderReportsTheFirstMissingOrMistypedMember) {
    const QJsonObject object =
        QJsonDocument::fromJson(R"({"name":"x","count":"three","gone":null})").object();

    json::ObjectReader reader(object);
    EXPECT_EQ(reader.required("name"_L1, json::readString), u"x"_s);
    // An optional member may be null or missing; both give nothing and leave the reader without an
    // error.
    EXPECT_EQ(reader.optional("gone"_L1, json::readString), std::nullopt);
    EXPECT_EQ(reader.optional("other"_L1, json::readString), std::nullopt);
    EXPECT_FALSE(reader.error());
    // The first error stays: count holds a string and gives a type mismatch, and the missing key
    // after it does not replace that.
    reader.required("count"_L1, json::readInteger);
    reader.required("missing"_L1, json::readString);
    ASSERT_TRUE(reader.error());
    EXPECT_EQ(reader.error()->kind, JsonDecodingError::Kind::typeMismatch);

    // Needs a new reader, because the first already holds its error. For a required member, null
    // counts as a missing key.
    json::ObjectReader nullReader(object);
    nullReader.required("gone"_L1, json::readString);
    ASSERT_TRUE(nullReader.error());
    EXPECT_EQ(nullReader.error()->kind, JsonDecodingError::Kind::missingKey);
}

TEST(JsonTest, ACaseObjectNeedsExactlyOneCaseKey) {
    const auto readCase = [](const QByteArray& json) {
        return json::readCase(json::parse(json).value(), {"left"_L1, "right"_L1});
    };
    // Keys outside the given list are passed over, so other does not count as a second case.
    const JsonDecoded<json::Case> left = readCase(R"({"other":1,"left":{"a":1}})");
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->key, "left"_L1);
    EXPECT_EQ(left->payload.value("a"_L1).toInt(), 1);

    // No key, two known keys and one unknown key all end in the same error, since each leaves a
    // count of known keys other than one.
    for (const QByteArray& json : {R"({})"_ba, R"({"left":{},"right":{}})"_ba, R"({"other":{}})"_ba}) {
        const JsonDecoded<json::Case> decoded = readCase(json);
        ASSERT_FALSE(decoded.has_value()) << json.toStdString();
        EXPECT_EQ(decoded.error(), (JsonDecodingError{JsonDecodingError::Kind::typeMismatch,
                                                      u"Invalid number of keys found, expected one."_s}));
    }
    // The key alone is not enough; null is not accepted as its payload.
    EXPECT_FALSE(readCase(R"({"left":null})").has_value());
}

TEST(JsonTest, MalformedTextIsAnInvalidValue) {
    // The array is never closed. The parser reports this through its result.
    const JsonDecoded<QJsonValue> value = json::parse("[1,");
    ASSERT_FALSE(value.has_value());
    EXPECT_EQ(value.error().kind, JsonDecodingError::Kind::invalidValue);
}

} // namespace
} // namespace vorla::testing
