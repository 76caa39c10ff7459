/*
 * Joins the timeline model and its painting delegate in a list without selection, focus or scroll
 * bars, and makes the links in its rows clickable. A model reset leads to fitRows(), and
 * sizeHint() reports the height of the content. The mouse handlers all find links through
 * linkAt(), which asks the delegate. A press stores its link in m_pressedLink, and the release
 * hands it to openLink.
 */
#include "Features/Overlay/Views/Thread/ThreadTimelineView.h"

#include "Features/Overlay/Views/Thread/ThreadTimelineDelegate.h"
#include "Features/Overlay/Views/Thread/ThreadTimelineModel.h"

#include <QMouseEvent>

namespace vorla {

ThreadTimelineView::ThreadTimelineView(const OverlayScene& scene, const HistoryEditor& history,
                                       QWidget* parent)
    : RowFittingListView(parent)
    , m_model(new ThreadTimelineModel(scene, history, this))
    , m_delegate(new ThreadTimelineDelegate(*m_model, this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("Updates"));
    // Connected after setModel(), so the view handles the reset itself before fitRows() measures
    // the new rows. The direct call that follows covers the rows the model built in its
    // constructor, before this connection existed.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ThreadTimelineView::fitRows);
    fitRows();
}

void ThreadTimelineView::setNow(Date now) {
    m_model->setNow(now);
}

QSize ThreadTimelineView::sizeHint() const {
    return {QListView::sizeHint().width(), contentHeight()};
}

// Mouse positions, indexAt() and visualRect() share the viewport's coordinates, so the point
// reaches the delegate unchanged. The option needs the row's rectangle, because the delegate lays
// the text out from it.
std::optional<QUrl> ThreadTimelineView::linkAt(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    if (!index.isValid()) {
        return std::nullopt;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return m_delegate->linkAt(option, index, position);
}

void ThreadTimelineView::mouseMoveEvent(QMouseEvent* event) {
    if (openLink && linkAt(event->position().toPoint())) {
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        viewport()->unsetCursor();
    }
    QListView::mouseMoveEvent(event);
}

void ThreadTimelineView::mousePressEvent(QMouseEvent* event) {
    // A press with another button, or beside a link, forgets the link of an earlier press.
    m_pressedLink = event->button() == Qt::LeftButton ? linkAt(event->position().toPoint()) : std::nullopt;
    QListView::mousePressEvent(event);
}

void ThreadTimelineView::mouseReleaseEvent(QMouseEvent* event) {
    // Taken and cleared whatever happens next, so one press cannot open its link on a later
    // release.
    const std::optional<QUrl> pressed = std::exchange(m_pressedLink, std::nullopt);
    // A link opens when the press and the release are on it, as a button does.
    if (pressed && openLink && event->button() == Qt::LeftButton &&
        linkAt(event->position().toPoint()) == pressed) {
        openLink(*pressed);
        return;
    }
    QListView::mouseReleaseEvent(event);
}

} // namespace vorla
