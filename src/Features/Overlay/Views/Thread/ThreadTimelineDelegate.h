#pragma once

#include <QStyledItemDelegate>
#include <QUrl>
#include <memory>
#include <optional>

class QTextDocument;

namespace vorla {

class ThreadTimelineModel;

// Paints one row of a thread's timeline: a day heading, or an event with its turn marker, its time, its
// status text with the Markdown rendered, the folded-updates count, the Places badge and who took the turn.
// The time and the links explain themselves on hover.
class ThreadTimelineDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ThreadTimelineDelegate(const ThreadTimelineModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The link of the status text under the point, in the coordinates of the row's rectangle.
    std::optional<QUrl> linkAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                               const QPoint& position) const;

private:
    struct Geometry;

    Geometry layOut(const QStyleOptionViewItem& option, int row) const;
    // The status text set in its column, ready to draw or to hit-test.
    std::unique_ptr<QTextDocument> document(const QStyleOptionViewItem& option, int row, qreal width) const;

    const ThreadTimelineModel& m_model;
};

} // namespace vorla
