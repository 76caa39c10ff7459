#include <QNetworkReply>
#include <QtDBus/QDBusMessage>
#include <xcb/xcb.h>
