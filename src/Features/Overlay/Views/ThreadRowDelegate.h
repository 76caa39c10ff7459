#pragma once

#include <QStyledItemDelegate>

namespace vorla {

class ThreadListModel;

// Paints the list screen's items: section headers, thread rows and the empty state. Row heights depend
// only on the listed thread, never on its search details, so laying out thousands of results stays cheap;
// the details are worked out only for the rows painted.
class ThreadRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ThreadRowDelegate(const ThreadListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintHeader(QPainter& painter, const QStyleOptionViewItem& option, int row) const;
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const;
    void paintEmpty(QPainter& painter, const QStyleOptionViewItem& option) const;

    const ThreadListModel& m_model;
};

} // namespace vorla
