#include "Features/Threads/ThreadModels.h"

#include <QDBusMessage>
#include <QNetworkReply>
#include <xcb/xcb.h>
