#pragma once

#include <QStyledItemDelegate>
#include <memory>

class QTextDocument;

namespace vorla {

class HistoryListModel;

// Paints one row of the History list: the date and time, "Latest" on the newest status and the turn it
// gave on one line; the status text with its Markdown rendered (or "Resolved") under it; the "Places
// updated" badge under that when the update changed the Places; the selection's fill behind the selected
// status. Rows stand 2 points apart.
class HistoryRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit HistoryRowDelegate(const HistoryListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Geometry;

    Geometry layOut(const QStyleOptionViewItem& option, int row) const;
    std::unique_ptr<QTextDocument> document(const QStyleOptionViewItem& option, int row, qreal width) const;

    const HistoryListModel& m_model;
};

} // namespace vorla
