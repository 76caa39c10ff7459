/*
 * Wraps the settings content in a top-level window that it fills edge to edge, and rewrites the
 * window's title whenever the content reports a new page title.
 */
#include "Features/Settings/Root/SettingsWindow.h"

#include "Features/Settings/Root/SettingsRootView.h"

#include <QShortcut>
#include <QVBoxLayout>

namespace vorla {

SettingsWindow::SettingsWindow(SettingsPages pages, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_root(new SettingsRootView(std::move(pages), this)) {
    setObjectName(identifier());
    setWindowRole(identifier());
    // Closing deletes the window and its child, the content, so a plain pointer kept to either
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_root);
    const auto showTitle = [this](const QString& page) {
        setWindowTitle(QStringLiteral("Vorla Settings — %1").arg(page));
    };
    // The signal tells of later changes, so the first title is set directly.
    showTitle(m_root->navigationTitle());
    connect(m_root, &SettingsRootView::navigationTitleChanged, this, showTitle);
    // A control that takes these keys for itself (the shortcut recorder while it records) claims them
    // first.
    auto* closing = new QShortcut(this);
    closing->setKeys({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    connect(closing, &QShortcut::activated, this, &QWidget::close);
    resize(900, 600);
}

} // namespace vorla
