#pragma once

#include <QProcessEnvironment>

namespace vorla {

// Whether the process runs for real or isolated under a test host or a preview renderer. Isolated runs
// keep the database in memory, write no preferences and touch no desktop service.
enum class AppRuntimeEnvironment { isolated, live };

AppRuntimeEnvironment appRuntimeEnvironment(const QProcessEnvironment& environment);

// This process's mode, read from its environment on the first call and the same ever after.
AppRuntimeEnvironment currentAppRuntimeEnvironment();

} // namespace vorla
