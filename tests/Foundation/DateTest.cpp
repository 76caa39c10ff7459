/*
 * Checks that Date counts seconds, fractions included, from the start of 2001 in UTC.
 */
#include "Foundation/Date.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using vorla::Date;

TEST(DateTest, ReferenceDateIsTheStartOf2001InUtc) {
    const QDateTime start(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    EXPECT_EQ(Date::fromQDateTime(start), Date(0));
    EXPECT_EQ(Date(86400.5).toQDateTime(), start.addMSecs(86400500));
}

TEST(DateTest, DistantMomentsBracketEveryRealMoment) {
    const Date now = Date::now();
    // 1e10 seconds is about 317 years, so the distant values lie further out than that on either
    // side.
    EXPECT_LT(Date::distantPast(), Date(-1e10));
    EXPECT_LT(Date::distantPast(), now);
    EXPECT_GT(Date::distantFuture(), now);
    EXPECT_GT(Date::distantFuture(), Date(1e10));
}
