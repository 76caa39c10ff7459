/*
 * Lays out the Settings window as a sidebar list beside one page in a splitter. The list's
 * selection is the only record of the chosen section: select() changes it, the list's signal calls
 * showSelectedPage(), and that builds a new page from the registered factories and replaces the
 * old one. Without a selection the General page and title are used. The sidebar has to exist
 * before a page can be shown, because the page is chosen from the list.
 */
#include "Features/Settings/Root/SettingsRootView.h"

#include "DesignSystem/CornerRadius.h"
#include "DesignSystem/ImageView.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Settings/Controls/SettingsPage.h"
#include "Features/Settings/Controls/SettingsSymbol.h"
#include "Features/Settings/Controls/SettingsText.h"
#include "Features/Settings/Root/SettingsSidebarIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

namespace vorla {
namespace {

constexpr int sidebarMinimumWidth = 185;
constexpr int sidebarIdealWidth = 205;
constexpr int sidebarMaximumWidth = 230;
constexpr int markSide = 36;
constexpr int markFrame = 44;
constexpr int tileSide = 22;
constexpr int sidebarRowHeight = 32;

QWidget* makeHeader(QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(
        spacing::margins(Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge, Spacing::medium));
    layout->setSpacing(spacing::points(Spacing::small));
    auto* mark = new ImageView(ImageResource::vorlaMark(), markSide, {}, header);
    mark->setFixedSize(markFrame, markFrame);
    layout->addWidget(mark);

    auto* names = new QVBoxLayout;
    names->setSpacing(spacing::points(Spacing::xxxSmall));
    auto* name = new QLabel(QStringLiteral("Vorla"), header);
    name->setFont(VorlaFont::headline());
    names->addWidget(name);
    QLabel* motto = makeCaptionLabel(QStringLiteral("Keep the thread"), header);
    // Keeps the motto on one line, even when the sidebar is dragged to its narrowest.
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
    layout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::small));
    layout->setSpacing(spacing::points(Spacing::small));
    layout->addWidget(
        new SettingsSidebarIcon(settingsSectionSymbol(section), settingsSectionTint(section), tileSide, row));
    auto* title = new QLabel(settingsSectionTitle(section), row);
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title, 1);
    return row;
}

// arg() fills the lowest-numbered marker first, so the colour goes to %1 and the radius to %2,
// although %2 stands earlier in the text. The HexArgb form keeps the colour's alpha in the style
// sheet.
QString sidebarStyle(const QPalette& palette) {
    const QColor selection = VorlaColor::accentAt(palette, 0.22);
    return QStringLiteral("QListWidget { background: transparent; border: none; outline: 0; }"
                          "QListWidget::item { border-radius: %2px; }"
                          "QListWidget::item:selected { background: %1; }")
        .arg(selection.name(QColor::HexArgb))
        .arg(cornerRadius::rawValue(CornerRadius::control));
}

} // namespace

SettingsRootView::SettingsRootView(SettingsPages pages, QWidget* parent)
    : QWidget(parent)
    , m_pages(std::move(pages))
    , m_splitter(new QSplitter(Qt::Horizontal, this)) {
    setMinimumSize(780, 520);
    // Every page's text starts from the body style; captions and headings set their own.
    setFont(VorlaFont::body());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    // Dragging the handle can then narrow a pane only to its minimum width and never hide it.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    m_splitter->addWidget(makeSidebar());
    m_splitter->setStretchFactor(0, 0);
    // The first row was selected in makeSidebar(), before the selection signal was connected, so
    // the first page needs this direct call. Connecting last also means it is built only once.
    showSelectedPage();
    // Sizes are given once both panes exist. They add up to 900, 205 for the sidebar and 695 for
    // the page, and the splitter adapts them to the width it really has.
    m_splitter->setSizes({sidebarIdealWidth, 900 - sidebarIdealWidth});
    connect(m_list, &QListWidget::itemSelectionChanged, this, &SettingsRootView::showSelectedPage);
}

QWidget* SettingsRootView::makeSidebar() {
    auto* sidebar = new QWidget(this);
    sidebar->setMinimumWidth(sidebarMinimumWidth);
    sidebar->setMaximumWidth(sidebarMaximumWidth);
    // A shade apart from the page, as a sidebar is.
    QPalette shade = sidebar->palette();
    shade.setColor(QPalette::Window,
                   VorlaColor::over(VorlaColor::subtleFill(shade), shade.color(QPalette::Window)));
    sidebar->setPalette(shade);
    // A plain child widget does not paint its palette's window colour by itself, so without this
    // the shade would not show.
    sidebar->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(spacing::margins(spacing::horizontal | Qt::BottomEdge, Spacing::medium));
    layout->setSpacing(spacing::points(Spacing::xxSmall));
    layout->addWidget(makeHeader(sidebar));

    QLabel* caption = makeCaptionLabel(QStringLiteral("Settings"), sidebar);
    caption->setFont(VorlaFont::system(12, QFont::DemiBold));
    caption->setContentsMargins(spacing::margins(Qt::LeftEdge, Spacing::small) +
                                spacing::margins(Qt::BottomEdge, Spacing::xxxSmall));
    layout->addWidget(caption);

    m_list = new QListWidget(sidebar);
    m_list->setStyleSheet(sidebarStyle(palette()));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const SettingsSection section : allSettingsSections()) {
        auto* item = new QListWidgetItem(m_list);
        // The section travels with the item as an integer, and selectedSection() casts it back, so
        // both must use the same role.
        item->setData(Qt::UserRole, static_cast<int>(section));
        // The visible title is a label inside the row widget, which the item knows nothing about,
        // so assistive tools get the title from this role.
        item->setData(Qt::AccessibleTextRole, settingsSectionTitle(section));
        // The item has no text or icon to take a height from, so the row's height comes from this
        // hint.
        item->setSizeHint(QSize(0, sidebarRowHeight));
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

// Clearing a selection also fires the list's signal, so the General page appears with no row
// highlighted.
void SettingsRootView::select(std::optional<SettingsSection> section) {
    if (!section) {
        m_list->clearSelection();
        return;
    }
    // Rows were added in the order of allSettingsSections(), so a section's index there is its
    // row: the third section is row 2. Filtering or sorting the list would break this.
    m_list->setCurrentRow(static_cast<int>(allSettingsSections().indexOf(*section)));
}

QString SettingsRootView::navigationTitle() const {
    return settingsSectionTitle(selectedSection().value_or(SettingsSection::general));
}

void SettingsRootView::showSelectedPage() {
    QWidget* page = makePage(selectedSection().value_or(SettingsSection::general));
    if (m_page != nullptr) {
        // The sizes are saved and restored around the swap, so a sidebar width the user has
        // dragged survives a change of page.
        const QList<int> sizes = m_splitter->sizes();
        // replaceWidget() hands back the old page without a parent, so it has to be deleted here.
        // It does so only for a new page that is not yet a child of the splitter, which is why
        // makePage() passes this view as the parent. Deleting later lets a handler still running
        // in the old page finish.
        m_splitter->replaceWidget(1, page)->deleteLater();
        m_splitter->setSizes(sizes);
        page->show();
    } else {
        m_splitter->addWidget(page);
    }
    // The splitter keeps the stretch factor in the widget's own size policy, so every new page
    // needs it set again. With the sidebar at 0, the page takes the extra width when the window
    // grows.
    m_splitter->setStretchFactor(1, 1);
    m_page = page;
    // Nobody outside can be connected yet when this is emitted from the constructor, so the first
    // title has to be read through navigationTitle().
    Q_EMIT navigationTitleChanged(navigationTitle());
}

QWidget* SettingsRootView::makePage(SettingsSection section) {
    const auto registered = m_pages.find(section);
    // An entry can be registered with an empty function, and calling that would throw, so it gets
    // the same blank page as a section with no entry.
    if (registered == m_pages.end() || !registered->second) {
        return new SettingsPage(this);
    }
    return registered->second(this);
}

} // namespace vorla
