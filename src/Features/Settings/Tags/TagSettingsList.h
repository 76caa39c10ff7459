#pragma once

#include "Features/Settings/Tags/TagEditRequest.h"
#include "Features/Settings/Tags/TagSettingsListModel.h"

#include <QListView>
#include <optional>

namespace vorla {

// The list of the Tags page, as tall as its rows so the page scrolls it. Each row's actions menu
// ("Rename…", "Merge into…") opens from its "…" button, from a right click, or with Space, Return or the
// menu key on the selected row.
class TagSettingsList final : public QListView {
    Q_OBJECT

public:
    explicit TagSettingsList(QWidget* parent = nullptr);

    void setRows(QList<TagSettingsListModel::Row> rows);
    // Merging needs another tag to merge into.
    void setCanMerge(bool canMerge) { m_canMerge = canMerge; }

Q_SIGNALS:
    void editRequested(const TagEditRequest& request);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Opens the row's menu below its "…" button; a right click opens it where the pointer is.
    void openActionsMenu(const QModelIndex& index, std::optional<QPoint> globalPosition = std::nullopt);

    TagSettingsListModel m_model;
    bool m_canMerge = false;
};

} // namespace vorla
