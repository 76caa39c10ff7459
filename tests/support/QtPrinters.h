#pragma once

#include <QString>
#include <QUuid>
#include <ostream>

// GoogleTest finds these through argument-dependent lookup, so a failed comparison shows text instead of
// a dump of bytes. The build includes this header ahead of every test file, so no test has to.

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QUuid& id, std::ostream* out) {
    *out << id.toString(QUuid::WithoutBraces).toStdString();
}
