/*
 * Serves a flat snapshot of tags and their thread counts to a view: setRows swaps the snapshot as
 * a whole, and data formats one row of it for the role asked.
 */
#include "Features/Settings/Tags/TagSettingsListModel.h"

#include "DesignSystem/EscapedText.h"
#include "Features/Settings/Tags/TagListing.h"

namespace vorla {

void TagSettingsListModel::setRows(QList<Row> rows) {
    if (rows == m_rows) {
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int TagSettingsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant TagSettingsListModel::data(const QModelIndex& index, int role) const {
    // Turns away the root index, another model's index and a row past the end, so the lookup in
    // m_rows stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const Row& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.tag.name;
    case Qt::ToolTipRole:
        return escapedForRichText(u'#' + row.tag.name);
    case threadCountTextRole:
        return tagListing::threadCountText(row.threadCount);
    case Qt::AccessibleTextRole:
        // Both texts go into one arg call, which fills the places in a single pass, so a tag named
        // "%2" is read out unchanged.
        return QStringLiteral("%1, %2").arg(row.tag.name, tagListing::threadCountText(row.threadCount));
    default:
        return {};
    }
}

} // namespace vorla
