#pragma once

#include "Features/Overlay/Views/Common/ListGlyph.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace vorla {

// One row of a tag list: a symbol, a one-line text and, for a tag on the thread, a check mark.
struct TagRow {
    QString name;
    QString text;
    ListGlyph::Symbol symbol = ListGlyph::Symbol::number;
    bool checked = false;
    QString accessibleName;
    // What a screen reader adds after the name; empty for none.
    QString accessibleValue;

    friend bool operator==(const TagRow&, const TagRow&) = default;
};

// The rows of the tag picker or the tag suggestions, with the one row the keyboard selected.
class TagRowModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { SymbolRole = Qt::UserRole + 1, CheckedRole, SelectedRole, NameRole };

    using QAbstractListModel::QAbstractListModel;

    // Rows that stay the same keep their place, so the list keeps its scroll position.
    void setRows(const QList<TagRow>& rows, std::optional<qsizetype> selected);
    std::optional<qsizetype> selected() const { return m_selected; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<TagRow> m_rows;
    std::optional<qsizetype> m_selected;
};

} // namespace vorla
