#include "App/AppDelegate.h"

#include "Features/Settings/Root/SettingsWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace vorla {

AppDelegate::AppDelegate(AppRuntimeEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_environment(environment) {}

std::optional<QString> AppDelegate::pageTitlesFile(AppRuntimeEnvironment environment,
                                                   const QStringList& arguments,
                                                   const QString& databaseFile) {
    if (environment == AppRuntimeEnvironment::isolated ||
        arguments.contains(QStringLiteral("--vorla-fixtures"))) {
        return std::nullopt;
    }
    return QFileInfo(databaseFile).dir().filePath(QStringLiteral("page-titles.json"));
}

void AppDelegate::showSettings() {
    if (m_environment == AppRuntimeEnvironment::isolated) {
        return;
    }
    if (openSettingsWindow) {
        openSettingsWindow();
    }
    const auto windows = QApplication::topLevelWidgets();
    const auto found = std::ranges::find(windows, SettingsWindow::identifier(), &QObject::objectName);
    if (found == windows.end()) {
        return;
    }
    QWidget* window = *found;
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
}

} // namespace vorla
