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

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The size of a line without the room the list keeps under its last one.
    QSize lineSize(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintHeader(QPainter& painter, const QStyleOptionViewItem& option, int row) const;
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const;
    void paintEmpty(QPainter& painter, const QStyleOptionViewItem& option) const;

    const ThreadListModel& m_model;
    // Laying out thousands of rows asks for these once each; the fonts never change.
    const int m_headerHeight;
    const int m_titledHeight;
    const int m_untitledHeight;
    const int m_searchHitHeight;
};

} // namespace vorla
