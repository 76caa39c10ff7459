#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"

#include <QAbstractListModel>
#include <QList>
#include <optional>

namespace vorla {

// The palette's matching rows for its list view, and which of them is selected. A screen reader reads each
// row by its title, then its key, its detail and whether it is only a tip.
class OverlayActionsModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        // The key in the designed glyphs, as a key cap takes it.
        shortcutRole = Qt::UserRole,
        detailRole,
        informationalRole,
        selectedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<OverlayAction>& rows, const std::optional<QString>& selectedID);
    const OverlayAction& row(int index) const { return m_rows.at(index); }
    // The row of the id, or -1.
    int indexOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString accessibleValue(const OverlayAction& row) const;

    QList<OverlayAction> m_rows;
    std::optional<QString> m_selectedID;
};

} // namespace vorla
