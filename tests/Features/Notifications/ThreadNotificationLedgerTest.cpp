/*
 * Checks the JSON form of the notification ledger in both directions: toJson has to write
 * deliveries that fromJson reads back without losing a bit, and fromJson has to refuse data that
 * lacks a member or holds one of the wrong type. Extra members and a different order are accepted.
 */
#include "Features/Notifications/ThreadNotificationLedger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Makes one request per delivery, named e0, e1 and so on, and marks those with an even index as
// catch-ups so that both values of the flag are written.
ThreadNotificationLedger ledgerWithDeliveries(const QList<double>& deliveries) {
    ThreadNotificationLedger ledger;
    ledger.consumedEventIDs = {QStringLiteral("stale-A-B"), QStringLiteral("deadline-A-day-2025-3-7")};
    for (qsizetype index = 0; index < deliveries.size(); ++index) {
        ledger.scheduled.insert(QStringLiteral("vorla.attention.e%1").arg(index),
                                {{QStringLiteral("e%1").arg(index), QStringLiteral("f")},
                                 Date(deliveries[index]),
                                 index % 2 == 0});
    }
    return ledger;
}

// Reconciliation recognises an unchanged request by comparing the stored delivery with the planned one, so
// every delivery must come back as the very same double.
TEST(ThreadNotificationLedgerTest, DeliveriesRoundTripBitForBit) {
    // These values need all the digits a double has. The neighbour of 765432109.5 is about
    // 0.00000012 larger, so written with 15 significant digits it would come back as 765432109.5;
    // 17 digits always suffice. The list also covers zero, a negative moment, the two distant
    // dates and the smallest positive double.
    QList<double> deliveries = {
        0.0,
        1.0,
        0.1,
        1.0 / 3.0,
        765432109.123456789,
        std::nextafter(765432109.5, 1e12),
        -12345.678901234567,
        Date::distantFuture().secondsSinceReferenceDate(),
        Date::distantPast().secondsSinceReferenceDate(),
        9007199254740993.0,
        5e-324,
    };
    // The fixed seed brings the same deliveries back on each run of a build. The range reaches
    // about 63 years past the reference date.
    std::mt19937_64 generator(20250307);
    std::uniform_real_distribution<double> plausible(0.0, 2e9);
    for (int index = 0; index < 2000; ++index) {
        deliveries.append(plausible(generator));
    }

    const ThreadNotificationLedger ledger = ledgerWithDeliveries(deliveries);
    const auto decoded = ThreadNotificationLedger::fromJson(ledger.toJson());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, ledger);
    for (auto entry = ledger.scheduled.cbegin(); entry != ledger.scheduled.cend(); ++entry) {
        const double written = entry->delivery.secondsSinceReferenceDate();
        const double read = decoded->scheduled.value(entry.key()).delivery.secondsSinceReferenceDate();
        // Comparing with == would take 0.0 and -0.0 as equal, so the bits are compared instead.
        EXPECT_EQ(std::bit_cast<quint64>(read), std::bit_cast<quint64>(written)) << entry.key().toStdString();
    }
}

TEST(ThreadNotificationLedgerTest, StoredFormHasTheDesignedMembers) {
    const QJsonObject empty = QJsonDocument::fromJson(ThreadNotificationLedger{}.toJson()).object();
    EXPECT_TRUE(empty.value(QStringLiteral("consumedEventIDs")).toArray().isEmpty());
    // toArray gives an empty array for a missing member too, so the line above would pass without
    // it. An empty ledger has to write both members, because reading refuses data that lacks one.
    EXPECT_TRUE(empty.value(QStringLiteral("consumedEventIDs")).isArray());
    EXPECT_TRUE(empty.value(QStringLiteral("scheduled")).isObject());
    EXPECT_EQ(empty.size(), 2);

    const QJsonObject full = QJsonDocument::fromJson(ledgerWithDeliveries({12.5}).toJson()).object();
    const QJsonObject entry =
        full.value(QStringLiteral("scheduled")).toObject().value(u"vorla.attention.e0").toObject();
    EXPECT_EQ(entry.value(u"eventIDs").toVariant().toStringList(), (QStringList{u"e0"_s, u"f"_s}));
    EXPECT_EQ(entry.value(u"delivery").toDouble(), 12.5);
    EXPECT_EQ(entry.value(u"isCatchUp"), QJsonValue(true));
    EXPECT_FALSE(full.value(QStringLiteral("consumedEventIDs")).toArray().isEmpty());
}

TEST(ThreadNotificationLedgerTest, ReadsMembersInAnyOrderAndIgnoresUnknownOnes) {
    const auto ledger = ThreadNotificationLedger::fromJson(R"({
        "scheduled": {"vorla.attention.a": {"isCatchUp": false, "note": 1, "delivery": 30, "eventIDs": ["a"]}},
        "version": "2",
        "consumedEventIDs": ["x", "y", "x"]
    })");
    ASSERT_TRUE(ledger.has_value());
    // The repeated "x" collapses, since consumed events are a set.
    EXPECT_EQ(ledger->consumedEventIDs, (QSet<QString>{u"x"_s, u"y"_s}));
    EXPECT_EQ(ledger->scheduled.value(u"vorla.attention.a"_s),
              (ThreadNotificationLedger::Scheduled{{u"a"_s}, Date(30), false}));
}

TEST(ThreadNotificationLedgerTest, RejectsDataThatIsNotAWholeLedger) {
    // One bad entry spoils the whole ledger; nothing is read in part. Types are not converted
    // either: the text "1" is no delivery and the number 0 is no flag.
    const char* rejected[] = {
        "",
        "not json",
        "[]",
        R"({"consumedEventIDs": []})",
        R"({"scheduled": {}})",
        R"({"consumedEventIDs": [1], "scheduled": {}})",
        R"({"consumedEventIDs": "a", "scheduled": {}})",
        R"({"consumedEventIDs": [], "scheduled": []})",
        R"({"consumedEventIDs": [], "scheduled": {"r": {"eventIDs": ["a"], "delivery": "1", "isCatchUp": false}}})",
        R"({"consumedEventIDs": [], "scheduled": {"r": {"eventIDs": ["a"], "delivery": 1, "isCatchUp": 0}}})",
        R"({"consumedEventIDs": [], "scheduled": {"r": {"eventIDs": "a", "delivery": 1, "isCatchUp": false}}})",
        R"({"consumedEventIDs": [], "scheduled": {"r": {"delivery": 1, "isCatchUp": false}}})",
        R"({"consumedEventIDs": [], "scheduled": {"r": 5}})",
    };
    for (const char* data : rejected) {
        EXPECT_FALSE(ThreadNotificationLedger::fromJson(data).has_value()) << data;
    }
}

} // namespace
} // namespace vorla::testing
