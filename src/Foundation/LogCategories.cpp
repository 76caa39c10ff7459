/*
 * Defines the category functions that the header declares, each bound to the dotted string that
 * logging rules match. No minimum severity is given, so debug messages are on until a rule turns
 * them off.
 */
#include "Foundation/LogCategories.h"

namespace vorla::logs {

Q_LOGGING_CATEGORY(store, "vorla.store")
Q_LOGGING_CATEGORY(database, "vorla.database")
Q_LOGGING_CATEGORY(places, "vorla.places")
Q_LOGGING_CATEGORY(notifications, "vorla.notifications")
Q_LOGGING_CATEGORY(settings, "vorla.settings")
Q_LOGGING_CATEGORY(sounds, "vorla.sounds")
Q_LOGGING_CATEGORY(app, "vorla.app")
Q_LOGGING_CATEGORY(hotKey, "vorla.hotkey")
Q_LOGGING_CATEGORY(x11, "vorla.x11")
Q_LOGGING_CATEGORY(singleInstance, "vorla.instance")
Q_LOGGING_CATEGORY(autostart, "vorla.autostart")
Q_LOGGING_CATEGORY(updates, "vorla.updates")
Q_LOGGING_CATEGORY(desktop, "vorla.desktop")
Q_LOGGING_CATEGORY(clipboard, "vorla.clipboard")

} // namespace vorla::logs
