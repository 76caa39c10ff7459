/*
 * Holds the rows and the selected index and serves both by role. A changed row count resets the
 * model, an equal count only reports changed data, and identical input emits nothing.
 */
#include "Features/Overlay/Views/Tags/TagRowModel.h"

namespace vorla {

void TagRowModel::setRows(const QList<TagRow>& rows, std::optional<qsizetype> selected) {
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = rows;
        m_selected = selected;
        endResetModel();
        return;
    }
    if (rows == m_rows && selected == m_selected) {
        return;
    }
    m_rows = rows;
    m_selected = selected;
    // Two empty lists with differing selections get here, and index(0) would be invalid.
    if (!m_rows.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    }
}

int TagRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant TagRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const TagRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.text;
    case Qt::AccessibleTextRole:
        return row.accessibleName;
    case Qt::AccessibleDescriptionRole:
        return row.accessibleValue;
    case SymbolRole:
        // Stored as an int because the delegate reads it with toInt().
        return static_cast<int>(row.symbol);
    case CheckedRole:
        return row.checked;
    case SelectedRole:
        // Without a selection the empty optional equals no row, so this is false throughout.
        return m_selected == index.row();
    case NameRole:
        return row.name;
    default:
        return {};
    }
}

} // namespace vorla
