#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QAbstractListModel>
#include <QList>

namespace vorla {

// The rows of the Tags page: each listed tag with the number of threads that carry it.
class TagSettingsListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    struct Row {
        WorkTag tag;
        qsizetype threadCount = 0;

        friend bool operator==(const Row&, const Row&) = default;
    };
    enum Role {
        // "3 threads".
        threadCountTextRole = Qt::UserRole + 1,
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces the rows; the same rows again change nothing, so a view keeps its selection.
    void setRows(QList<Row> rows);
    const QList<Row>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Row> m_rows;
};

} // namespace vorla
