#include "Features/Places/PageTitleFetch.h"

#include <QDBusMessage>
#include <QNetworkReply>
#include <xcb/xcb.h>
