#include "Features/Settings/Root/SettingsRootView.h"

#include "Features/Settings/Controls/SettingsPage.h"
#include "Features/Settings/Controls/SettingsSymbol.h"
#include "Features/Settings/Controls/SettingsText.h"
#include "Features/Settings/Root/SettingsSidebarIcon.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

namespace vorla {
namespace {

constexpr int sidebarMinimumWidth = 185;
constexpr int sidebarIdealWidth = 205;
constexpr int sidebarMaximumWidth = 230;

QWidget* makeHeader(QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 12, 12, 12);
    layout->setSpacing(8);
    auto* mark = new QLabel(header);
    mark->setFixedSize(44, 44);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(QIcon(QStringLiteral(":/icons/vorla.png")).pixmap(36, 36));
    layout->addWidget(mark);

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new QLabel(QStringLiteral("Vorla"), header);
    QFont headline = name->font();
    headline.setBold(true);
    headline.setPointSizeF(headline.pointSizeF() * 1.1);
    name->setFont(headline);
    names->addWidget(name);
    QLabel* motto = makeCaptionLabel(QStringLiteral("Keep the thread"), header);
    motto->setWordWrap(false);
    names->addWidget(motto);
    layout->addLayout(names);
    layout->addStretch(1);
    header->setAccessibleName(QStringLiteral("Vorla, Keep the thread"));
    return header;
}

QWidget* makeSidebarRow(SettingsSection section, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(8);
    layout->addWidget(
        new SettingsSidebarIcon(settingsSectionSymbol(section), settingsSectionTint(section), 22, row));
    auto* title = new QLabel(settingsSectionTitle(section), row);
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title, 1);
    return row;
}

QString sidebarStyle(const QPalette& palette) {
    QColor selection = palette.color(QPalette::Highlight);
    selection.setAlphaF(0.22F);
    return QStringLiteral("QListWidget { background: transparent; border: none; outline: 0; }"
                          "QListWidget::item { border-radius: 6px; }"
                          "QListWidget::item:selected { background: %1; }")
        .arg(selection.name(QColor::HexArgb));
}

} // namespace

SettingsRootView::SettingsRootView(SettingsPages pages, QWidget* parent)
    : QWidget(parent)
    , m_pages(std::move(pages))
    , m_splitter(new QSplitter(Qt::Horizontal, this)) {
    setMinimumSize(780, 520);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    m_splitter->addWidget(makeSidebar());
    m_splitter->setStretchFactor(0, 0);
    showSelectedPage();
    m_splitter->setSizes({sidebarIdealWidth, 900 - sidebarIdealWidth});
    connect(m_list, &QListWidget::itemSelectionChanged, this, &SettingsRootView::showSelectedPage);
}

QWidget* SettingsRootView::makeSidebar() {
    auto* sidebar = new QWidget(this);
    sidebar->setMinimumWidth(sidebarMinimumWidth);
    sidebar->setMaximumWidth(sidebarMaximumWidth);
    // A shade apart from the page, as a sidebar is.
    QPalette shade = sidebar->palette();
    const QColor window = shade.color(QPalette::Window);
    shade.setColor(QPalette::Window, isDarkAppearance(shade) ? window.lighter(115) : window.darker(104));
    sidebar->setPalette(shade);
    sidebar->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(12, 0, 10, 12);
    layout->setSpacing(4);
    layout->addWidget(makeHeader(sidebar));

    QLabel* caption = makeCaptionLabel(QStringLiteral("Settings"), sidebar);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setContentsMargins(8, 0, 0, 2);
    layout->addWidget(caption);

    m_list = new QListWidget(sidebar);
    m_list->setStyleSheet(sidebarStyle(palette()));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const SettingsSection section : allSettingsSections()) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, static_cast<int>(section));
        item->setData(Qt::AccessibleTextRole, settingsSectionTitle(section));
        item->setSizeHint(QSize(0, 32));
        m_list->setItemWidget(item, makeSidebarRow(section, m_list));
    }
    m_list->setCurrentRow(0);
    layout->addWidget(m_list, 1);
    return sidebar;
}

std::optional<SettingsSection> SettingsRootView::selectedSection() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<SettingsSection>(selected.front()->data(Qt::UserRole).toInt());
}

void SettingsRootView::select(std::optional<SettingsSection> section) {
    if (!section) {
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentRow(static_cast<int>(allSettingsSections().indexOf(*section)));
}

QString SettingsRootView::navigationTitle() const {
    return settingsSectionTitle(selectedSection().value_or(SettingsSection::general));
}

void SettingsRootView::showSelectedPage() {
    QWidget* page = makePage(selectedSection().value_or(SettingsSection::general));
    if (m_page != nullptr) {
        const QList<int> sizes = m_splitter->sizes();
        m_splitter->replaceWidget(1, page)->deleteLater();
        m_splitter->setSizes(sizes);
        page->show();
    } else {
        m_splitter->addWidget(page);
    }
    m_splitter->setStretchFactor(1, 1);
    m_page = page;
    Q_EMIT navigationTitleChanged(navigationTitle());
}

QWidget* SettingsRootView::makePage(SettingsSection section) {
    const auto registered = m_pages.find(section);
    if (registered == m_pages.end() || !registered->second) {
        return new SettingsPage(this);
    }
    return registered->second(this);
}

} // namespace vorla
