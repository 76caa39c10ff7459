#pragma once

#include "Features/Settings/Root/SettingsPages.h"
#include "Features/Settings/Root/SettingsSection.h"

#include <QWidget>
#include <optional>

class QListWidget;
class QSplitter;

namespace vorla {

// The Settings window's content: a sidebar of the six pages under the app's mark, and the selected page.
// Each change of the selection builds the page afresh, so nothing typed or scrolled on a page outlives it.
// An entry without a registered page shows an empty one.
class SettingsRootView final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsRootView(SettingsPages pages, QWidget* parent = nullptr);

    // The selected page; none while the sidebar has no row selected, when the General page shows.
    std::optional<SettingsSection> selectedSection() const;
    void select(std::optional<SettingsSection> section);

    // The selected page's title, "General" with no selection: the window shows it as its title.
    QString navigationTitle() const;

    QWidget* page() const { return m_page; }
    QListWidget& sidebar() const { return *m_list; }

Q_SIGNALS:
    void navigationTitleChanged(const QString& title);

private:
    QWidget* makeSidebar();
    QWidget* makePage(SettingsSection section);
    void showSelectedPage();

    const SettingsPages m_pages;
    QSplitter* m_splitter;
    QListWidget* m_list = nullptr;
    QWidget* m_page = nullptr;
};

} // namespace vorla
