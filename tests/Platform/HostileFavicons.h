#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vorla::testing {

// Icons an attacker serves, kept in HostileFavicons/: "translucent-circles.svg", a thousand large
// translucent circles on a drawing that claims 4000 by 4000 pixels, and "huge-claim.png", 4096 by 4096
// pixels of one colour in 71 KiB.
inline QByteArray hostileFavicon(const char* name) {
    QFile file(QStringLiteral(":/HostileFavicons/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vorla::testing
