#include "Features/Settings/Root/SettingsWindow.h"

namespace vorla {

SettingsWindow::SettingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(identifier());
    setWindowRole(identifier());
    setWindowTitle(QStringLiteral("Settings"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 600);
}

} // namespace vorla
