/*
 * Fixes the JSON text that threads, their parts and tags are written as, and how strictly it is
 * read back. Written text is compared byte for byte, so key order, the case of ids and the form of
 * numbers are part of the contract; reading is checked by round trips and by the kind of error.
 * Reading is the looser side in places: it takes lower-case ids, skips unknown keys and treats a
 * null icon as absent.
 */
#include "Features/Threads/ThreadJson.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

const QUuid firstID = QUuid::fromString(u"6ba7b810-9dad-11d1-80b4-00c04fd430c8");
const QUuid secondID = QUuid::fromString(u"0e3c3f4a-5b6c-4d7e-8f90-a1b2c3d4e5f6");
// Events and reminders both report this exact text when the number of case keys is wrong, so a new
// wording has to be changed in both.
const QString invalidKeyCount = u"Invalid number of keys found, expected one."_s;

template <typename Read> auto decode(const QByteArray& json, Read read) {
    return json::decode(json, read);
}

// The values are awkward on purpose: quotes and a backslash that need escaping, outer spaces that
// must be kept, and a date with more digits than a double can hold.
ThreadReference fullPlace() {
    return ThreadReference::stored(firstID, u" Spec \"draft\" "_s, u"https://example.com/a\\b"_s,
                                   PlaceIcon::design, secondID, Date(790000000.123456789));
}

// Fills every optional that the bare thread below leaves out. The tag ids are not in sorted order,
// so a round trip also shows that order is kept, and the two updates carry an empty and a filled
// list of previous places.
WorkThread fullThread() {
    WorkThread thread;
    thread.id = firstID;
    thread.title = u"Launch #acme"_s;
    thread.reminder = ThreadReminder::time(Date(800000000.25));
    thread.snoozedUntil = Date(799999999.999);
    thread.references = {fullPlace()};
    thread.tagIDs = {secondID, firstID};
    thread.timeline = {
        ThreadEvent{ThreadEvent::Update{firstID, Date(1.5), u"Caf\u00e9 \U0001F600\nnext"_s, ThreadTurn::mine,
                                        QList<ThreadReference>{}}},
        ThreadEvent{ThreadEvent::Update{secondID, Date(2.5), u"Handed over"_s, ThreadTurn::theirs,
                                        QList{fullPlace()}}},
        ThreadEvent{
            ThreadEvent::Resolved{QUuid::fromString(u"00000000-0000-0000-0000-000000000001"), Date(3)}},
    };
    return thread;
}

TEST(ThreadJsonTest, PlacesAreWrittenInKeyOrderWithUpperCaseIds) {
    // The date is written with the fewest digits that read back as the same double. Near 790000000
    // neighbouring doubles are about 0.00000012 apart, so seven decimals are enough and .123456789
    // becomes .1234568.
    EXPECT_EQ(toJson(fullPlace()),
              R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","label":" Spec \"draft\" ","icon":"design",)"
              R"("addedAt":790000000.1234568,"targetThreadID":"0E3C3F4A-5B6C-4D7E-8F90-A1B2C3D4E5F6",)"
              R"("notes":"https://example.com/a\\b"})"_ba);
    // Absent optionals lose their key instead of being written as null, and a whole number of
    // seconds has no decimal point.
    const ThreadReference bare =
        ThreadReference::stored(firstID, {}, std::nullopt, std::nullopt, std::nullopt, Date(0));
    EXPECT_EQ(toJson(bare), R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","label":"","addedAt":0})"_ba);
    EXPECT_EQ(toJson(QList<ThreadReference>{}), "[]"_ba);
}

TEST(ThreadJsonTest, PlacesAreReadAsStored) {
    const auto minimal = decode(
        R"({"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","label":"","addedAt":0,"value":"ignored","icon":null})",
        threadReferenceFromJson);
    ASSERT_TRUE(minimal.has_value()) << minimal.error().description.toStdString();
    EXPECT_EQ(*minimal,
              ThreadReference::stored(firstID, {}, std::nullopt, std::nullopt, std::nullopt, Date(0)));

    const auto list = decode(toJson(QList{fullPlace(), minimal.value()}), threadReferencesFromJson);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, (QList{fullPlace(), minimal.value()}));
    EXPECT_EQ(list->at(0).label, u" Spec \"draft\" "_s);
    // Exact equality of doubles is intended here: the shortened number in the JSON must give back
    // the same value, not a close one.
    EXPECT_EQ(list->at(0).addedAt.secondsSinceReferenceDate(), 790000000.123456789);
}

TEST(ThreadJsonTest, AnyFaultFailsTheWholePlaceList) {
    const QByteArray good = toJson(fullPlace());
    struct Case {
        const char* name;
        QByteArray json;
        JsonDecodingError::Kind kind;
    };
    // A missing key, a wrong JSON type and a value of the right type with unusable content are
    // three different kinds, and malformed JSON counts as the last. The capital icon follows a
    // good place, to show that valid entries are not returned on their own. The braced id needs a
    // check by the reader, since QUuid itself accepts braces.
    const Case cases[] = {
        {"no addedAt", R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","label":""}])",
         JsonDecodingError::Kind::missingKey},
        {"icon in capitals",
         "[" + good +
             R"(,{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","label":"","addedAt":0,"icon":"Document"}])",
         JsonDecodingError::Kind::invalidValue},
        {"label a number", R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","label":1,"addedAt":0}])",
         JsonDecodingError::Kind::typeMismatch},
        {"date a string", R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","label":"","addedAt":"0"}])",
         JsonDecodingError::Kind::typeMismatch},
        {"braced id", R"([{"id":"{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}","label":"","addedAt":0}])",
         JsonDecodingError::Kind::invalidValue},
        {"object, not list", good, JsonDecodingError::Kind::typeMismatch},
        {"not JSON", "[{", JsonDecodingError::Kind::invalidValue},
    };
    for (const Case& testCase : cases) {
        const auto decoded = decode(testCase.json, threadReferencesFromJson);
        ASSERT_FALSE(decoded.has_value()) << testCase.name;
        EXPECT_EQ(decoded.error().kind, testCase.kind) << testCase.name;
    }
}

TEST(ThreadJsonTest, EventsHaveExactlyOneCaseKey) {
    const ThreadEvent update{
        ThreadEvent::Update{firstID, Date(10.5), u"Sent"_s, ThreadTurn::theirs, std::nullopt}};
    EXPECT_EQ(toJson(update), R"({"update":{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","timestamp":10.5,)"
                              R"("text":"Sent","turn":"theirs"}})"_ba);
    const ThreadEvent resolved{ThreadEvent::Resolved{secondID, Date(-2)}};
    EXPECT_EQ(toJson(resolved),
              R"({"resolved":{"id":"0E3C3F4A-5B6C-4D7E-8F90-A1B2C3D4E5F6","timestamp":-2}})"_ba);

    const QByteArray resolvedInner = R"({"id":"0E3C3F4A-5B6C-4D7E-8F90-A1B2C3D4E5F6","timestamp":-2})";
    // An unknown key beside the case key is ignored and does not count towards the one that is
    // expected.
    EXPECT_EQ(decode(R"({"resolved":)" + resolvedInner + R"(,"extra":{"x":1}})", threadEventFromJson),
              resolved);

    // The second document holds both cases. The prefix {"update": is 10 characters long, so
    // mid(10) leaves the inner object and the outer closing brace, and chopped(1) removes that
    // brace.
    for (const QByteArray& json : {"{}"_ba, R"({"update":)" + toJson(update).mid(10).chopped(1) +
                                                R"(,"resolved":)" + resolvedInner + "}"}) {
        const auto decoded = decode(json, threadEventFromJson);
        ASSERT_FALSE(decoded.has_value()) << json.toStdString();
        EXPECT_EQ(decoded.error().kind, JsonDecodingError::Kind::typeMismatch);
        EXPECT_EQ(decoded.error().description, invalidKeyCount);
    }
    EXPECT_FALSE(decode(R"({"update":{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","timestamp":1,"text":"t",)"
                        R"("turn":"Mine"}})",
                        threadEventFromJson)
                     .has_value());
}

// No recorded list and a recorded empty list mean different things, so the first leaves the key
// out and the second writes []. Reading must not fold one into the other.
TEST(ThreadJsonTest, PreviousPlacesKeepNoneApartFromEmpty) {
    ThreadEvent::Update update{firstID, Date(1), u"t"_s, ThreadTurn::mine, std::nullopt};
    const auto roundTrip = [](const ThreadEvent::Update& event) {
        return decode(toJson(ThreadEvent{event}), threadEventFromJson).value().update()->previousPlaces;
    };
    EXPECT_EQ(roundTrip(update), std::nullopt);
    update.previousPlaces = QList<ThreadReference>{};
    EXPECT_TRUE(toJson(ThreadEvent{update}).endsWith(R"("previousPlaces":[]}})"));
    EXPECT_EQ(roundTrip(update), QList<ThreadReference>{});
}

TEST(ThreadJsonTest, RemindersAreTaggedByTheirCase) {
    EXPECT_EQ(toJson(ThreadReminder::day(2026, 9, 14)), R"({"day":{"year":2026,"month":9,"day":14}})"_ba);
    EXPECT_EQ(toJson(ThreadReminder::time(Date(800000000.5))), R"({"time":{"_0":800000000.5}})"_ba);
    // The numbers of a day are carried as they are: year -1, month 0 and day 99 survive the round
    // trip, so a reader of this JSON cannot count on a real calendar date.
    for (const ThreadReminder& reminder :
         {ThreadReminder::day(-1, 0, 99), ThreadReminder::time(Date(1e-9))}) {
        EXPECT_EQ(decode(toJson(reminder), threadReminderFromJson), reminder);
    }

    struct Case {
        QByteArray json;
        // Left empty where it is enough that decoding fails, as for the fractional month 9.5,
        // whose message is not compared.
        QString description;
    };
    const Case failures[] = {
        {R"({"day":{"year":2026,"month":9,"day":14},"time":{"_0":1}})", invalidKeyCount},
        {R"({"other":{}})", invalidKeyCount},
        {R"({"day":{"year":2026,"day":14}})", u"No value for key \"month\"."_s},
        {R"({"day":{"year":2026,"month":9.5,"day":14}})", {}},
    };
    for (const Case& failure : failures) {
        const auto decoded = decode(failure.json, threadReminderFromJson);
        ASSERT_FALSE(decoded.has_value()) << failure.json.toStdString();
        if (!failure.description.isEmpty()) {
            EXPECT_EQ(decoded.error().description, failure.description);
        }
    }
}

TEST(ThreadJsonTest, ThreadsRoundTripAndLeaveOutAbsentOptionals) {
    const WorkThread thread = fullThread();
    const auto decoded = decode(toJson(thread), workThreadFromJson);
    ASSERT_TRUE(decoded.has_value()) << decoded.error().description.toStdString();
    EXPECT_EQ(*decoded, thread);
    EXPECT_EQ(decoded->snoozedUntil->secondsSinceReferenceDate(), 799999999.999);
    EXPECT_EQ(decoded->timeline[0].update()->text, thread.timeline[0].update()->text);

    WorkThread bare;
    bare.id = firstID;
    // Empty lists are written out, unlike absent optionals, and the reader relies on it: without
    // "timeline" a thread fails with a missing key instead of getting an empty list.
    EXPECT_EQ(toJson(bare), R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","title":"","references":[],)"
                            R"("tagIDs":[],"timeline":[]})"_ba);
    EXPECT_EQ(decode(toJson(bare), workThreadFromJson), bare);

    const QByteArray withoutTimeline =
        R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","title":"","references":[],"tagIDs":[]})";
    EXPECT_EQ(decode(withoutTimeline, workThreadFromJson).error().kind, JsonDecodingError::Kind::missingKey);
    const QByteArray badTag = R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","title":"","references":[],)"
                              R"("tagIDs":["x"],"timeline":[]})";
    // One malformed tag id fails the whole thread; it is not dropped from the list.
    EXPECT_EQ(decode(badTag, workThreadFromJson).error().kind, JsonDecodingError::Kind::invalidValue);
}

TEST(ThreadJsonTest, TagsAreIdAndName) {
    const WorkTag tag{firstID, u"acme"_s};
    EXPECT_EQ(toJson(tag), R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"acme"})"_ba);
    EXPECT_EQ(decode(toJson(tag), workTagFromJson), tag);
    // The name has no default, so a tag with just an id is refused.
    EXPECT_FALSE(decode(R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"})", workTagFromJson).has_value());
}

} // namespace
} // namespace vorla::testing
