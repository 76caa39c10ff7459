#include "Foundation/LogCategories.h"

namespace vorla::logs {

Q_LOGGING_CATEGORY(store, "vorla.store")
Q_LOGGING_CATEGORY(database, "vorla.database")
Q_LOGGING_CATEGORY(places, "vorla.places")
Q_LOGGING_CATEGORY(notifications, "vorla.notifications")
Q_LOGGING_CATEGORY(settings, "vorla.settings")
Q_LOGGING_CATEGORY(sounds, "vorla.sounds")

} // namespace vorla::logs
