#pragma once

#include <QIcon>
#include <limits>

namespace vorla {

// The application's icon for its windows, at every size the desktop's icon theme holds up to `largestSide`.
// A window the user shows often carries only the small sizes a window switcher draws: a window manager
// reads every size of a window's icon again each time the window is shown.
QIcon applicationIcon(int largestSide = std::numeric_limits<int>::max());

// The name of the monochrome mark that the package installs into the icon theme.
QString symbolicIconName();

// The tray's icon: the application's icon, which reads on a light panel and on a dark one whatever the
// app's own palette. Once the symbolic mark is installed, the icon also carries its name: a tray host that
// finds icons by name in the desktop's theme (a StatusNotifierItem host) draws that mark in its panel's
// colours instead.
QIcon applicationTrayIcon();

} // namespace vorla
