#include "App/AppDelegate.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

TEST(AppDelegateTest, PageTitlesLiveBesideTheDatabaseUnlessIsolatedOrRunWithFixtures) {
    const QString database = QStringLiteral("/home/a/.local/share/app.vorla.Vorla/threads.sqlite");
    struct Case {
        AppRuntimeEnvironment environment;
        QStringList arguments;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {AppRuntimeEnvironment::live,
         {QStringLiteral("vorla")},
         QStringLiteral("/home/a/.local/share/app.vorla.Vorla/page-titles.json")},
        {AppRuntimeEnvironment::live,
         {QStringLiteral("vorla"), QStringLiteral("--vorla-fixtures")},
         std::nullopt},
        // The argument counts only when given whole and exactly.
        {AppRuntimeEnvironment::live,
         {QStringLiteral("vorla"), QStringLiteral("--vorla-fixtures=1"), QStringLiteral("--VORLA-FIXTURES")},
         QStringLiteral("/home/a/.local/share/app.vorla.Vorla/page-titles.json")},
        {AppRuntimeEnvironment::isolated, {QStringLiteral("vorla")}, std::nullopt},
        {AppRuntimeEnvironment::isolated,
         {QStringLiteral("vorla"), QStringLiteral("--vorla-fixtures")},
         std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppDelegate::pageTitlesFile(c.environment, c.arguments, database), c.expected)
            << c.arguments.join(u' ').toStdString();
    }
}

TEST(AppDelegateTest, ShowSettingsOpensTheWindowInLiveRunsOnly) {
    for (const auto environment : {AppRuntimeEnvironment::isolated, AppRuntimeEnvironment::live}) {
        AppDelegate delegate(environment);
        int opened = 0;
        delegate.openSettingsWindow = [&] { ++opened; };
        delegate.showSettings();
        EXPECT_EQ(opened, environment == AppRuntimeEnvironment::live ? 1 : 0);
    }
}

} // namespace
} // namespace vorla
