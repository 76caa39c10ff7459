#pragma once

#include <QLoggingCategory>

// One category per area, so `QT_LOGGING_RULES="vorla.places.debug=false"` and journalctl filters can pick
// out one area. Every log line of the app goes through one of these; keep them in this one list.
namespace vorla::logs {

Q_DECLARE_LOGGING_CATEGORY(store)
Q_DECLARE_LOGGING_CATEGORY(database)
Q_DECLARE_LOGGING_CATEGORY(places)
Q_DECLARE_LOGGING_CATEGORY(notifications)
Q_DECLARE_LOGGING_CATEGORY(settings)
Q_DECLARE_LOGGING_CATEGORY(sounds)
Q_DECLARE_LOGGING_CATEGORY(app)
Q_DECLARE_LOGGING_CATEGORY(hotKey)
Q_DECLARE_LOGGING_CATEGORY(x11)
Q_DECLARE_LOGGING_CATEGORY(singleInstance)
Q_DECLARE_LOGGING_CATEGORY(autostart)
Q_DECLARE_LOGGING_CATEGORY(updates)
Q_DECLARE_LOGGING_CATEGORY(desktop)
Q_DECLARE_LOGGING_CATEGORY(clipboard)

} // namespace vorla::logs
