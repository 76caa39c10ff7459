#include "Features/Settings/Root/SettingsWindow.h"

#include "Features/Settings/Root/SettingsRootView.h"

#include <QVBoxLayout>

namespace vorla {

SettingsWindow::SettingsWindow(SettingsPages pages, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_root(new SettingsRootView(std::move(pages), this)) {
    setObjectName(identifier());
    setWindowRole(identifier());
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_root);
    setWindowTitle(m_root->navigationTitle());
    connect(m_root, &SettingsRootView::navigationTitleChanged, this, &QWidget::setWindowTitle);
    resize(900, 600);
}

} // namespace vorla
