/*
 * Lists tags at full height, so that the surrounding page scrolls rather than the list, and opens
 * a menu of actions for one row. A click on the row's button, a key press and a context menu
 * request all end in openActionsMenu(). The menu changes nothing itself: it emits editRequested()
 * with a copy of the tag and the chosen operation.
 */
#include "Features/Settings/Tags/TagSettingsList.h"

#include "Features/Settings/Tags/TagSettingsRowDelegate.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace vorla {

TagSettingsList::TagSettingsList(QWidget* parent)
    : QListView(parent) {
    setModel(&m_model);
    setItemDelegate(new TagSettingsRowDelegate(this));
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    // The section's card shows through, rounded corners and all.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("Tags"));
    setFixedHeight(0);
}

// Replaces the rows while keeping the selection on the same tag, found by id since its row may
// differ. If that tag is gone, no neighbour is selected in its place.
void TagSettingsList::setRows(QList<TagSettingsListModel::Row> rows) {
    const QModelIndex current = currentIndex();
    const bool hadSelection = current.isValid();
    // Read before the model changes, because the index refers to the old rows and must not be used
    // afterwards.
    const QUuid selectedID = hadSelection ? m_model.rows()[current.row()].tag.id : QUuid();
    m_model.setRows(std::move(rows));
    // Three rows take 3 * rowHeight, and no rows take 0. With no frame and no scroll bars, the
    // rows need nothing more.
    setFixedHeight(static_cast<int>(m_model.rows().size()) * TagSettingsRowDelegate::rowHeight);
    if (!hadSelection || currentIndex().isValid()) {
        return;
    }
    // The selected tag stays selected wherever the change moved it.
    const auto& listed = m_model.rows();
    const auto found = std::ranges::find(listed, selectedID,
                                         [](const TagSettingsListModel::Row& row) { return row.tag.id; });
    if (found != listed.end()) {
        setCurrentIndex(m_model.index(static_cast<int>(found - listed.begin())));
    }
}

void TagSettingsList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton &&
        TagSettingsRowDelegate::actionsButtonRect(visualRect(index)).contains(event->position().toPoint())) {
        // The press is handled here and not passed on, so the row has to be made current by hand.
        setCurrentIndex(index);
        openActionsMenu(index);
        return;
    }
    QListView::mousePressEvent(event);
}

void TagSettingsList::keyPressEvent(QKeyEvent* event) {
    const bool opens =
        event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    if (opens && currentIndex().isValid()) {
        openActionsMenu(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void TagSettingsList::contextMenuEvent(QContextMenuEvent* event) {
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    // A request from the keyboard has no meaningful pointer position, so it applies to the current
    // row, and the menu opens at that row's button. A right click below the rows finds no index
    // and opens nothing.
    const QModelIndex index = byMouse ? indexAt(event->pos()) : currentIndex();
    if (!index.isValid()) {
        return;
    }
    setCurrentIndex(index);
    openActionsMenu(index, byMouse ? std::optional(event->globalPos()) : std::nullopt);
}

void TagSettingsList::openActionsMenu(const QModelIndex& index, std::optional<QPoint> globalPosition) {
    // Copied, because popup() returns at once and the rows may be replaced while the menu is open;
    // the index could then point to another tag. The actions capture this copy.
    const WorkTag tag = m_model.rows()[index.row()].tag;
    auto* menu = new QMenu(this);
    // A new menu is made each time, so it must delete itself on closing or they would pile up
    // under the list.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("More actions for ") + tag.name);
    menu->addAction(QStringLiteral("Rename…"), this, [this, tag] {
        Q_EMIT editRequested({tag, TagEditRequest::Operation::rename});
    });
    QAction* merge = menu->addAction(QStringLiteral("Merge into…"), this, [this, tag] {
        Q_EMIT editRequested({tag, TagEditRequest::Operation::merge});
    });
    merge->setEnabled(m_canMerge);
    // Used when no position was given. For a button with top 10 and height 20, QRect puts the
    // bottom at 29, so the menu opens at 31 in viewport coordinates, which are then mapped to the
    // screen.
    const QRect button = TagSettingsRowDelegate::actionsButtonRect(visualRect(index));
    menu->popup(globalPosition.value_or(viewport()->mapToGlobal(button.bottomLeft() + QPoint(0, 2))));
}

} // namespace vorla
