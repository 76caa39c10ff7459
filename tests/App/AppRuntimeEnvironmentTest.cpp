/*
 * Checks, row by row, which environment variables turn a run into an isolated one.
 */
#include "App/AppRuntimeEnvironment.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

TEST(AppRuntimeEnvironmentTest, RunsIsolatedOnlyUnderATestHostOrForPreviews) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> variables;
        AppRuntimeEnvironment expected;
    };
    // The two XCTest variables count by their mere presence, even when empty, whereas the preview
    // variable counts only with the exact value 1. The last row shows that a name in lowercase
    // does not match.
    const Case cases[] = {
        {{}, AppRuntimeEnvironment::live},
        {{{"XCTestConfigurationFilePath", ""}}, AppRuntimeEnvironment::isolated},
        {{{"XCTestConfigurationFilePath", "/tmp/run.xctestconfiguration"}}, AppRuntimeEnvironment::isolated},
        {{{"XCTestBundlePath", ""}}, AppRuntimeEnvironment::isolated},
        {{{"XCODE_RUNNING_FOR_PREVIEWS", "1"}}, AppRuntimeEnvironment::isolated},
        {{{"XCODE_RUNNING_FOR_PREVIEWS", "0"}}, AppRuntimeEnvironment::live},
        {{{"XCODE_RUNNING_FOR_PREVIEWS", "true"}}, AppRuntimeEnvironment::live},
        {{{"XCODE_RUNNING_FOR_PREVIEWS", ""}}, AppRuntimeEnvironment::live},
        {{{"xctestbundlepath", "x"}, {"HOME", "/home/a"}}, AppRuntimeEnvironment::live},
    };
    for (const auto& c : cases) {
        // Starts out empty, so variables set for the test process itself cannot change a row's
        // outcome.
        QProcessEnvironment environment;
        QStringList described;
        for (const auto& [name, value] : c.variables) {
            environment.insert(QString::fromUtf8(name), QString::fromUtf8(value));
            described << QString::fromUtf8(name) + u'=' + QString::fromUtf8(value);
        }
        EXPECT_EQ(appRuntimeEnvironment(environment), c.expected) << described.join(u' ').toStdString();
    }
}

} // namespace
} // namespace vorla
