#include "App/AppDelegate.h"
#include "Features/Settings/JsonFileUserDefaults.h"
#include "Platform/DesktopNotificationCenter.h"
#include "Platform/SingleInstance.h"
#include "Platform/XdgAutostartLoginItem.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// The manual page names every file Vorla writes, where a user looks for them to keep or remove them: each
// file the app would write for a user with the usual folders is listed, as the page shows it.
TEST(ManPageTest, NamesEveryFileVorlaWrites) {
    const QList<const char*> variables{"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                       "XDG_RUNTIME_DIR"};
    QList<std::optional<QByteArray>> saved;
    for (const char* variable : variables) {
        saved << (qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt);
        qunsetenv(variable);
    }
    const auto restore = qScopeGuard([&] {
        for (qsizetype index = 0; index < variables.size(); ++index) {
            saved[index] ? qputenv(variables[index], *saved[index]) : qunsetenv(variables[index]);
        }
    });
    qputenv("HOME", "/home/user");
    qputenv("XDG_RUNTIME_DIR", "$XDG_RUNTIME_DIR");

    const QString database = AppDelegate::databaseFile();
    const QStringList files{
        database,
        DesktopNotificationCenter::filePath(QFileInfo(database).absolutePath()),
        AppDelegate::pageTitlesFile(AppRuntimeEnvironment::live, {}, database).value_or(QString()),
        JsonFileUserDefaults::standardFilePath(),
        XdgAutostartLoginItem(XdgAutostartLoginItem::standardEntry()).filePath(),
        SingleInstance::defaultSocketPath().value_or(QString()),
    };
    QFile page(QStringLiteral(VORLA_MAN_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // As the page's source spells them: a hyphen is written "\-".
    const QString source = QString::fromUtf8(page.readAll()).replace(u"\\-"_s, u"-"_s);
    for (QString file : files) {
        ASSERT_TRUE(file.startsWith(u"/home/user/"_s) || file.startsWith(u"$XDG_RUNTIME_DIR/"_s))
            << file.toStdString();
        file.replace(u"/home/user/"_s, u"~/"_s);
        EXPECT_TRUE(source.contains(u".I "_s + file + u'\n')) << file.toStdString();
    }
}

} // namespace
} // namespace vorla
