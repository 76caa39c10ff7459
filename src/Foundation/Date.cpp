/*
 * Converts between Date and QDateTime through whole Unix milliseconds and hands out UTC
 * date-times, so the machine's time zone plays no part.
 */
#include "Foundation/Date.h"

#include <QTimeZone>

namespace vorla {

Date Date::now() {
    return fromQDateTime(QDateTime::currentDateTimeUtc());
}

Date Date::fromQDateTime(const QDateTime& dateTime) {
    return fromUnixMilliseconds(static_cast<double>(dateTime.toMSecsSinceEpoch()));
}

QDateTime Date::toQDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(unixMilliseconds()), QTimeZone::utc());
}

} // namespace vorla
