/*
 * Shows the history model's rows and passes clicks on to the session's commands. A click sends the
 * update's id to the commands; when the model later reports another selected row, showSelection
 * copies it into the list's own selection model. The height follows the content: new or changed
 * rows lead to fitRows, and sizeHint cuts the content's height off at m_mostHeight.
 */
#include "Features/Overlay/Views/History/HistoryListView.h"

#include "DesignSystem/SlimScrollBar.h"
#include "Features/Overlay/Commands/History/HistoryCommands.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Views/History/HistoryListModel.h"
#include "Features/Overlay/Views/History/HistoryRowDelegate.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace vorla {

namespace {
const QString editStatus = QStringLiteral("Edit status");
} // namespace

HistoryListView::HistoryListView(const OverlayScene& scene, const HistoryEditor& history,
                                 const OverlayCommands& commands, QWidget* parent)
    : RowFittingListView(parent)
    , m_commands(commands)
    , m_model(new HistoryListModel(scene, history, this))
    , m_delegate(new HistoryRowDelegate(*m_model, this)) {
    // Setting the model also creates the selection model that showSelection writes to, so this
    // comes before the first call of it.
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    // The selection is the session's; the list's own only tells assistive technology which row it is.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Statuses"));
    viewport()->setAutoFillBackground(false);
    slimScrollBar::apply(*verticalScrollBar());

    // The model emits these two before selectionChanged, so the rows are fitted by the time
    // showSelection scrolls to one.
    connect(m_model, &QAbstractItemModel::modelReset, this, &HistoryListView::fitRows);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &HistoryListView::fitRows);
    connect(m_model, &HistoryListModel::selectionChanged, this, &HistoryListView::showSelection);
    connect(this, &QAbstractItemView::clicked, this, &HistoryListView::pick);
    connect(this, &QAbstractItemView::doubleClicked, this, &HistoryListView::edit);
    overlayAccessibility::exposeRowRoles(*this);
    // The model filled itself in its own constructor, before the connections above existed, so the
    // first fitting and selection are done by hand.
    fitRows();
    showSelection();
}

bool HistoryListView::setMostHeight(int height) {
    if (height == m_mostHeight) {
        return false;
    }
    // The heights are compared, not the limits. With 300 pixels of content, going from a limit of
    // 400 to 500 returns false, and going from 400 to 200 returns true.
    const int before = sizeHint().height();
    m_mostHeight = height;
    updateGeometry();
    return sizeHint().height() != before;
}

QSize HistoryListView::sizeHint() const {
    return {QListView::sizeHint().width(), std::min(contentHeight(), m_mostHeight)};
}

void HistoryListView::pick(const QModelIndex& index) {
    if (const ThreadEvent::Update* update = index.isValid() ? m_model->item(index.row()).update() : nullptr) {
        m_commands.history().select(update->id);
    }
}

void HistoryListView::edit(const QModelIndex& index) {
    // The selection goes first, because showEditor is not told which row was meant.
    pick(index);
    m_commands.history().showEditor();
}

QStringList HistoryListView::rowActionNames(const QModelIndex& row) const {
    const bool isStatus = row.isValid() && m_model->item(row.row()).update();
    return isStatus ? QStringList{editStatus} : QStringList();
}

void HistoryListView::doRowAction(const QModelIndex& row, const QString& name) {
    // The name is checked against what the row offers now, so a request for a resolution or an
    // invalid row does nothing.
    if (name == editStatus && rowActionNames(row).contains(name)) {
        edit(row);
    }
}

void HistoryListView::showSelection() {
    const std::optional<int> row = m_model->selectedRow();
    if (!row) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(*row);
    // Current as well, so that the row a screen reader is told has the focus is the selected one.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index, QAbstractItemView::EnsureVisible);
}

void HistoryListView::keyPressEvent(QKeyEvent* event) {
    // The base class is not called, so arrow keys leave the current row alone, and ignoring the
    // event lets Qt offer the key to the parent widget.
    event->ignore();
}

} // namespace vorla
