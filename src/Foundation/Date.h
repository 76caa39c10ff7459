#pragma once

#include <QDateTime>
#include <compare>

namespace vorla {

// A moment, held exactly as the database and the JSON forms store it: seconds since
// 2001-01-01 00:00:00 UTC. Calendar arithmetic happens in Calendar, never here.
class Date {
public:
    // Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
    static constexpr double referenceDateUnixSeconds = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double secondsSinceReferenceDate)
        : m_seconds(secondsSinceReferenceDate) {}

    // Earlier and later than any real moment; both keep day counts finite.
    static constexpr Date distantPast() { return Date(-63114076800.0); }
    static constexpr Date distantFuture() { return Date(63113904000.0); }

    static Date now();
    static Date fromQDateTime(const QDateTime& dateTime);
    static constexpr Date fromUnixMilliseconds(double milliseconds) {
        return Date(milliseconds / 1000.0 - referenceDateUnixSeconds);
    }

    constexpr double secondsSinceReferenceDate() const { return m_seconds; }
    constexpr double unixMilliseconds() const { return (m_seconds + referenceDateUnixSeconds) * 1000.0; }
    QDateTime toQDateTime() const;

    constexpr Date addingSeconds(double seconds) const { return Date(m_seconds + seconds); }
    constexpr double secondsSince(Date other) const { return m_seconds - other.m_seconds; }

    friend constexpr auto operator<=>(Date, Date) = default;

private:
    double m_seconds = 0;
};

} // namespace vorla
