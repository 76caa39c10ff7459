#pragma once

#include "Foundation/Date.h"

#include <QString>
#include <QUuid>
#include <ostream>

// GoogleTest finds these through argument-dependent lookup, so a failed comparison shows text instead of
// a dump of bytes. Every test file that compares these types includes this header.

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QUuid& id, std::ostream* out) {
    *out << id.toString(QUuid::WithoutBraces).toStdString();
}

namespace vorla {

inline void PrintTo(const Date& date, std::ostream* out) {
    *out << date.toQDateTime().toUTC().toString(Qt::ISODateWithMs).toStdString() << " ("
         << date.secondsSinceReferenceDate() << " s)";
}

} // namespace vorla
