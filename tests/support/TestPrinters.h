#pragma once

#include "Foundation/Date.h"
#include "support/QtPrinters.h"

#include <ostream>

// The printers of the core's own values, beside Qt's, for the binaries that test the core and what is
// built on it; the build includes this header ahead of every file of those binaries.

namespace vorla {

inline void PrintTo(const Date& date, std::ostream* out) {
    *out << date.toQDateTime().toUTC().toString(Qt::ISODateWithMs).toStdString() << " ("
         << date.secondsSinceReferenceDate() << " s)";
}

} // namespace vorla
