/*
 * Pins down the value types behind threads: conversion of enums to and from text and numbers,
 * clean-up of the label and value of a new place, and two kinds of comparison. One asks whether
 * two places show the same content, ignoring id and date; the other is full equality, in which
 * each field counts but texts are compared by canonical Unicode equivalence. Places restored from
 * storage skip the clean-up, and a content key has to agree with the content comparison.
 */
#include "Features/Threads/ThreadModels.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

const QUuid placeID = QUuid::fromString(u"11111111-1111-1111-1111-111111111111");
const QUuid targetID = QUuid::fromString(u"22222222-2222-2222-2222-222222222222");

// Each place gets the same id and date, so two of them differ just in what the caller passes.
ThreadReference place(const QString& label, const std::optional<QString>& value,
                      std::optional<QUuid> target = std::nullopt,
                      std::optional<PlaceIcon> icon = std::nullopt) {
    return ThreadReference(placeID, label, value, icon, target, Date(10));
}

// The round trips would also pass if two names were swapped consistently, so fixed texts are
// checked as well. Case matters: "Mine" is not read as a turn.
TEST(ThreadModelsTest, CaseConversionsAreExact) {
    for (const ThreadTurn turn : allThreadTurns) {
        EXPECT_EQ(threadTurnFromText(toText(turn)), turn);
    }
    for (const PlaceIcon icon : allPlaceIcons) {
        EXPECT_EQ(placeIconFromText(toText(icon)), icon);
    }
    EXPECT_EQ(toText(ThreadTurn::theirs), u"theirs"_s);
    EXPECT_EQ(toText(PlaceIcon::checklist), u"checklist"_s);
    EXPECT_EQ(threadTurnFromText(u"Mine"), std::nullopt);
    EXPECT_EQ(placeIconFromText(u"Document"), std::nullopt);
    EXPECT_EQ(placeIconFromText(u""), std::nullopt);

    EXPECT_EQ(threadSectionFromInteger(0), ThreadSection::yourTurn);
    EXPECT_EQ(threadSectionFromInteger(2), ThreadSection::resolved);
    // The valid numbers run from 0 to 2; those on either side give no section instead of an
    // out-of-range enum value.
    EXPECT_EQ(threadSectionFromInteger(3), std::nullopt);
    EXPECT_EQ(threadSectionFromInteger(-1), std::nullopt);
}

// Label and value follow different rules. A label has runs of whitespace collapsed to one space,
// while a value keeps its inner runs and has each line break character replaced singly, so "\r\n"
// becomes two spaces. Both are trimmed; a blank label stays as an empty text, but a blank value
// becomes no value.
TEST(ThreadModelsTest, NewPlacesNormaliseLabelAndValue) {
    struct Case {
        QString label;
        std::optional<QString> value;
        QString expectedLabel;
        std::optional<QString> expectedValue;
    };
    const Case cases[] = {
        {u"  Design\treview\n"_s, std::nullopt, u"Design review"_s, std::nullopt},
        {u"   "_s, u"x"_s, u""_s, u"x"_s},
        {u"a\u00a0\u2003b"_s, u"first line\nsecond line "_s, u"a b"_s, u"first line second line"_s},
        {u"l"_s, u"one\r\ntwo"_s, u"l"_s, u"one  two"_s},
        {u"l"_s, u"keep   inner  runs"_s, u"l"_s, u"keep   inner  runs"_s},
        {u"l"_s, u"a\u2028b\u0085c\vd\fe\u2029f"_s, u"l"_s, u"a b c d e f"_s},
        {u"l"_s, u" \n\t\r\n "_s, u"l"_s, std::nullopt},
        {u"l"_s, u""_s, u"l"_s, std::nullopt},
    };
    for (const Case& testCase : cases) {
        const ThreadReference reference = place(testCase.label, testCase.value);
        EXPECT_EQ(reference.label, testCase.expectedLabel) << testCase.label.toStdString();
        EXPECT_EQ(reference.value, testCase.expectedValue)
            << testCase.value.value_or(u"none"_s).toStdString();
    }

    // Restoring keeps the texts exactly as they were saved, outer spaces and line break included.
    const ThreadReference stored =
        ThreadReference::stored(placeID, u" Spaced "_s, u" value\n"_s, PlaceIcon::code, targetID, Date(3));
    EXPECT_EQ(stored.label, u" Spaced "_s);
    EXPECT_EQ(stored.value, u" value\n"_s);
}

// When both places link to a thread, the target alone decides and labels are ignored. Otherwise
// label, value and icon must all agree, and a linked place never equals a plain one.
TEST(ThreadModelsTest, SameContentComparesWhatAPlaceShows) {
    struct Case {
        const char* name;
        ThreadReference first;
        ThreadReference second;
        bool same;
    };
    const QUuid otherID = QUuid::fromString(u"33333333-3333-3333-3333-333333333333");
    const Case cases[] = {
        {"same thread, other labels", place(u"A"_s, u"x"_s, targetID), place(u"B"_s, std::nullopt, targetID),
         true},
        {"other threads", place(u"A"_s, std::nullopt, targetID), place(u"A"_s, std::nullopt, otherID), false},
        {"thread link against plain", place(u"A"_s, std::nullopt, targetID), place(u"A"_s, std::nullopt),
         false},
        {"plain against thread link", place(u"A"_s, std::nullopt), place(u"A"_s, std::nullopt, targetID),
         false},
        {"canonically equal texts", place(u"Caf\u00e9"_s, u"\u00e9"_s), place(u"Cafe\u0301"_s, u"e\u0301"_s),
         true},
        {"no value against empty value",
         ThreadReference::stored(placeID, u"A"_s, std::nullopt, {}, {}, Date()),
         ThreadReference::stored(placeID, u"A"_s, u""_s, {}, {}, Date()), false},
        {"icons differ", place(u"A"_s, u"x"_s, std::nullopt, PlaceIcon::code), place(u"A"_s, u"x"_s), false},
        // Where the label ends and the value starts must not blur.
        {"label and value split elsewhere", place(u"ab"_s, u"c"_s), place(u"a"_s, u"bc"_s), false},
        {"value that looks like a key", place(u"A"_s, u"N"_s), place(u"A"_s, std::nullopt), false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(testCase.first.hasSameContent(testCase.second), testCase.same) << testCase.name;
        // The key the store de-duplicates by agrees with the comparison.
        EXPECT_EQ(testCase.first.contentKey() == testCase.second.contentKey(), testCase.same)
            << testCase.name;
    }

    // The helper fixes id and date, so the rows above cannot show that these are ignored; here
    // both differ.
    ThreadReference laterCopy = place(u"A"_s, u"x"_s);
    laterCopy.id = otherID;
    laterCopy.addedAt = Date(99);
    EXPECT_TRUE(place(u"A"_s, u"x"_s).hasSameContent(laterCopy));
}

TEST(ThreadModelsTest, EqualityUsesCanonicalEquivalenceForTextsOnly) {
    const QUuid threadID = QUuid::fromString(u"44444444-4444-4444-4444-444444444444");
    // The text goes into the title, the status and the places, so one comparison covers canonical
    // equivalence at every level.
    const auto thread = [&](const QString& text, Date at) {
        WorkThread built;
        built.id = threadID;
        built.title = text;
        built.references = {place(text, text)};
        built.timeline = {
            ThreadEvent{ThreadEvent::Update{placeID, at, text, ThreadTurn::mine, QList{place(text, {})}}}};
        return built;
    };
    const QString composed = u"R\u00e9sum\u00e9"_s;
    const QString decomposed = u"Re\u0301sume\u0301"_s;
    EXPECT_EQ(thread(composed, Date(1)), thread(decomposed, Date(1)));
    EXPECT_NE(thread(composed, Date(1)), thread(u"Resume"_s, Date(1)));
    // The smallest possible step up from 1.0 already makes a difference: dates are compared
    // exactly, without tolerance.
    EXPECT_NE(thread(composed, Date(1)), thread(composed, Date(std::nextafter(1.0, 2.0))));
    EXPECT_EQ((WorkTag{threadID, composed}), (WorkTag{threadID, decomposed}));

    // Every field takes part, so the snapshot writer sees each change.
    const WorkThread base = thread(composed, Date(1));
    // Each of the six copies departs from the base in a single field.
    std::vector<WorkThread> changed(6, base);
    changed[0].reminder = ThreadReminder::day(2026, 5, 1);
    changed[1].snoozedUntil = Date(5);
    changed[2].tagIDs = {targetID};
    changed[3].references.clear();
    // No recorded places is different from a recorded list, here one holding a single place.
    std::get<ThreadEvent::Update>(changed[4].timeline[0].value).previousPlaces = std::nullopt;
    std::get<ThreadEvent::Update>(changed[5].timeline[0].value).turn = ThreadTurn::theirs;
    for (const WorkThread& other : changed) {
        EXPECT_NE(base, other);
    }
    // Id and date equal those of the base's update, so the kind of event has to tell them apart.
    EXPECT_NE((ThreadEvent{ThreadEvent::Resolved{placeID, Date(1)}}), base.timeline[0]);
}

} // namespace
} // namespace vorla::testing
