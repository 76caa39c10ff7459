/*
 * Puts the search header above a QListView and keeps that view in step with the session. The
 * session owns the selection: when it, the model's rows or the scene's presentation changes, the
 * view copies the selected row and scrolls to it. Clicks go the other way, as commands to open a
 * thread.
 */
#include "Features/Overlay/Views/List/ThreadListView.h"

#include "DesignSystem/SlimScrollBar.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"
#include "Features/Overlay/Views/Common/SavedHistoryMenu.h"
#include "Features/Overlay/Views/List/ListSearchHeader.h"
#include "Features/Overlay/Views/List/ThreadListModel.h"
#include "Features/Overlay/Views/List/ThreadRowDelegate.h"

#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vorla {

// The model is declared before the header in the class, so it is initialised first; the header's
// constructor is given a reference to it.
ThreadListView::ThreadListView(const OverlayScene& scene, const OverlayList& list,
                               const OverlayCommands& commands, OverlayFocus& focus,
                               AppPreferences& preferences, QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_commands(commands)
    , m_model(new ThreadListModel(list, scene.store(), preferences, scene.clock().now(), this))
    , m_header(new ListSearchHeader(scene, list, commands, focus, *m_model, this))
    , m_list(new QListView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_list, 1);

    m_list->setModel(m_model);
    m_list->setItemDelegate(new ThreadRowDelegate(*m_model, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // The session holds the selection and the delegate paints it; the view's own selection mirrors it so a
    // screen reader reads the rows as selectable and the selected one as selected.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Clicking a row therefore leaves the keyboard focus where it was, for instance in the search
    // field.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setAccessibleName(QStringLiteral("Threads"));
    overlayAccessibility::exposeRowRoles(*m_list);
    slimScrollBar::apply(*m_list->verticalScrollBar());

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(m_list, &QListView::customContextMenuRequested, this, &ThreadListView::showHistoryMenu);
    connect(&list, &OverlayList::selectionChanged, this, &ThreadListView::scrollToSelection);
    // A new query, filter, list or store keeps the selection or selects anew: either way the rows are new,
    // and the selected one must be in sight.
    connect(m_model, &ThreadListModel::rebuilt, this, &ThreadListView::scrollToSelection);
    connect(&scene, &OverlayScene::presentationRevisionChanged, this, &ThreadListView::scrollToSelection);
    // Signals sent before these connections were not heard here, so the starting selection is
    // copied once by hand.
    mirrorSelection();
}

void ThreadListView::setNow(Date now) {
    m_model->setNow(now);
}

OverlayTextField& ThreadListView::searchField() const {
    return m_header->searchField();
}

// Headers and the empty state carry no listed thread, so a click on them does nothing.
void ThreadListView::openRow(int row) {
    const ThreadListModel::Item& item = m_model->item(row);
    if (item.listed) {
        m_commands.open(item.listed->id());
    }
}

void ThreadListView::mirrorSelection() {
    const std::optional<int> row = m_model->selectedRow();
    if (!row) {
        m_list->selectionModel()->clear();
        return;
    }
    // Only selected, never made current: a current row would scroll the list on its own.
    m_list->selectionModel()->select(m_model->index(*row), QItemSelectionModel::ClearAndSelect);
}

// The selection is mirrored even when another screen is on stage; only the scrolling is left out
// then.
void ThreadListView::scrollToSelection() {
    mirrorSelection();
    if (m_scene.stage().screen() != OverlayScreen::list()) {
        return;
    }
    const std::optional<int> row = m_model->selectedRow();
    if (!row) {
        return;
    }
    // Looks for a thread above the selected row and stops at the first one found. With a header at
    // row 0 and the selection at row 1 there is none, so the list goes to its very top and the
    // header shows too; merely making row 1 visible could leave the header out of sight. With the
    // selection at row 2, row 1 is a thread and the ordinary scroll is used.
    bool isFirstMatch = true;
    for (int index = 0; index < *row && isFirstMatch; ++index) {
        isFirstMatch = !m_model->item(index).listed;
    }
    if (isFirstMatch) {
        m_list->verticalScrollBar()->setValue(0);
        return;
    }
    m_list->scrollTo(m_model->index(*row), QAbstractItemView::EnsureVisible);
}

// The position arrives in the viewport's coordinates, hence the mapping through it. exec returns
// only once the menu has closed, so both menus can live on the stack; history is declared last and
// destroyed first, which takes it out of its parent before menu goes.
void ThreadListView::showHistoryMenu(const QPoint& position) {
    QMenu menu(this);
    SavedHistoryMenu history(m_scene, m_commands, &menu);
    menu.addMenu(&history);
    menu.exec(m_list->viewport()->mapToGlobal(position));
}

} // namespace vorla
