#pragma once

#include <QStyledItemDelegate>

namespace vorla {

class PlacesListModel;

// Paints the rows of the Places list: the icon, the title (struck out while pending removal) with
// "Thread unavailable" beneath a broken thread link, and at the trailing edge what Ctrl+Return does on the
// selected row, the "Changed" badge and the key cap that opens the Place.
class PlaceRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit PlaceRowDelegate(const PlacesListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The "Changed" badge, as a row paints it.
    static void paintBadge(QPainter& painter, const QRect& rect, const QString& title,
                           const QPalette& palette);
    static QSize badgeSize(const QString& title);

private:
    const PlacesListModel& m_model;
};

} // namespace vorla
