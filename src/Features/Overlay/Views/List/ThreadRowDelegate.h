#pragma once

#include <QHash>
#include <QStyledItemDelegate>
#include <QUuid>
#include <utility>

namespace vorla {

class ThreadListModel;

// Paints the list screen's items: section headers, thread rows and the empty state. A row is as tall as
// what it draws. Titled rows all share one height, so laying out thousands of them stays cheap; only an
// untitled row, whose stand-in status may wrap, is measured. A search hit's height never depends on its
// search details, which are worked out only for the rows painted: it keeps room for a whole excerpt.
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
    // The height of an untitled thread's row, its stand-in status laid out at the row's width; kept while
    // only the query changes, since it depends on the thread, the moment and the preferences alone.
    int untitledRowHeight(const QStyleOptionViewItem& option, int row) const;
    int measureUntitledRow(int width, const QPalette& palette, int row) const;
    void paintHeader(QPainter& painter, const QStyleOptionViewItem& option, int row) const;
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const;
    void paintEmpty(QPainter& painter, const QStyleOptionViewItem& option) const;

    const ThreadListModel& m_model;
    // Laying out thousands of rows asks for these once each; the fonts never change.
    const int m_headerHeight;
    const int m_titledHeight;
    const int m_searchHitHeight;
    // By thread and width, as a row of the list and as a search hit.
    using MeasuredRow = std::pair<QUuid, int>;
    mutable QHash<MeasuredRow, int> m_untitledHeights;
    mutable QHash<MeasuredRow, int> m_untitledHitHeights;
};

} // namespace vorla
