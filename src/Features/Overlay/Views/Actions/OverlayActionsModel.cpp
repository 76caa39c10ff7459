/*
 * Keeps a copy of the palette's rows and the selected id, and answers the list, its delegate and
 * screen readers by role. setRows either announces a moved selection or resets the model,
 * depending on whether the ids changed. A row without perform counts as a tip throughout.
 */
#include "Features/Overlay/Views/Actions/OverlayActionsModel.h"

#include <algorithm>

namespace vorla {

void OverlayActionsModel::setRows(const QList<OverlayAction>& rows,
                                  const std::optional<QString>& selectedID) {
    const auto ids = [](const QList<OverlayAction>& list) {
        QStringList result;
        for (const OverlayAction& action : list) {
            result.append(action.id);
        }
        return result;
    };
    // Order counts too: going from a, b to b, a is a reset. With equal ids the rows already held
    // stay.
    if (ids(rows) == ids(m_rows)) {
        // The same rows: only the selection moved, and the list keeps its scroll position.
        m_selectedID = selectedID;
        // An empty list has no first or last index to announce.
        if (!m_rows.isEmpty()) {
            // The whole range covers both the row that loses the selection and the one that gains
            // it.
            Q_EMIT dataChanged(index(0), index(static_cast<int>(m_rows.size()) - 1), {selectedRole});
        }
        return;
    }
    beginResetModel();
    m_rows = rows;
    m_selectedID = selectedID;
    endResetModel();
}

int OverlayActionsModel::indexOf(const QString& id) const {
    // The -1 for an unknown id makes index() return an invalid index, on which the view clears its
    // selection.
    const auto found = std::ranges::find(m_rows, id, &OverlayAction::id);
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

int OverlayActionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant OverlayActionsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const OverlayAction& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.title;
    case Qt::AccessibleDescriptionRole:
        return accessibleValue(row);
    case Qt::ToolTipRole:
        return row.perform ? QVariant() : QStringLiteral("Informational guidance. Actions stays open.");
    case shortcutRole:
        return row.shortcut;
    case detailRole:
        return row.shownDetail();
    case informationalRole:
        return !row.perform;
    case selectedRole:
        // With no selected id this is false for every row.
        return m_selectedID == row.id;
    default:
        return {};
    }
}

// Empty parts drop out before joining, so no stray commas are read. A tip with key K and detail D
// reads "K, D, Tip. Informational guidance. Actions stays open."; a row that performs something
// reads "K, D".
QString OverlayActionsModel::accessibleValue(const OverlayAction& row) const {
    QStringList parts;
    for (const QString& part :
         {row.shownShortcut(), row.shownDetail(), row.perform ? QString() : QStringLiteral("Tip")}) {
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    if (!row.perform) {
        // A screen reader announces what choosing the row does: nothing but explaining.
        return parts.join(QStringLiteral(", ")) +
               QStringLiteral(". Informational guidance. Actions stays open.");
    }
    return parts.join(QStringLiteral(", "));
}

Qt::ItemFlags OverlayActionsModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return Qt::NoItemFlags;
    }
    // Disabled rows do not react to the pointer; the palette keeps its own selection, which the rows that
    // can run show a screen reader as selectable.
    const OverlayAction& row = m_rows.at(index.row());
    // The delegate dims the title of a row without ItemIsEnabled.
    if (!row.enabled) {
        return Qt::NoItemFlags;
    }
    return row.isRunnable() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

} // namespace vorla
