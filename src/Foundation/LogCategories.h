#pragma once

#include <QLoggingCategory>

// One category per area, so `QT_LOGGING_RULES="vorla.places.debug=false"` and journalctl filters can pick
namespace vorla::logs {

Q_DECLARE_LOGGING_CATEGORY(store)
Q_DECLARE_LOGGING_CATEGORY(database)
Q_DECLARE_LOGGING_CATEGORY(places)
Q_DECLARE_LOGGING_CATEGORY(notifications)
Q_DECLARE_LOGGING_CATEGORY(settings)
Q_DECLARE_LOGGING_CATEGORY(sounds)

} // namespace vorla::logs
