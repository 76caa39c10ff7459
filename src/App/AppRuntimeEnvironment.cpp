/*
 * Sorts an environment into isolated or live by three variables, and keeps the answer for this
 * process in a static.
 */
#include "App/AppRuntimeEnvironment.h"

namespace vorla {

AppRuntimeEnvironment appRuntimeEnvironment(const QProcessEnvironment& environment) {
    // Presence is enough here, even with an empty value, while the preview variable has to equal
    // "1".
    const bool testHost = environment.contains(QStringLiteral("XCTestConfigurationFilePath")) ||
                          environment.contains(QStringLiteral("XCTestBundlePath"));
    const bool previews = environment.value(QStringLiteral("XCODE_RUNNING_FOR_PREVIEWS")) == u"1";
    return testHost || previews ? AppRuntimeEnvironment::isolated : AppRuntimeEnvironment::live;
}

AppRuntimeEnvironment currentAppRuntimeEnvironment() {
    static const AppRuntimeEnvironment current =
        appRuntimeEnvironment(QProcessEnvironment::systemEnvironment());
    return current;
}

} // namespace vorla
