#pragma once

#include <QIcon>

namespace vorla {

// The application's icon for its windows, at every size the desktop's icon theme holds.
QIcon applicationIcon();

} // namespace vorla
