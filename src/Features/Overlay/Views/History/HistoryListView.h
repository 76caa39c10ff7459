#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"
#include "Features/Overlay/Views/Common/RowFittingListView.h"

namespace vorla {

class HistoryListModel;
class HistoryRowDelegate;
class HistoryEditor;
class OverlayScene;

// The open thread's events in the History panel, newest first. It is as tall as its rows up to its most
// height and scrolls beyond it; a new selection is scrolled into sight with the least movement. A click on
// a status selects it and a double click also opens it in the status editor; resolutions take no click. A
// screen reader is offered "Edit status" on each status, which does what the double click does.
class HistoryListView final : public RowFittingListView, public overlayAccessibility::RowActions {
    Q_OBJECT

public:
    HistoryListView(const OverlayScene& scene, const HistoryEditor& history, const OverlayCommands& commands,
                    QWidget* parent = nullptr);

    HistoryListModel& history() const { return *m_model; }
    // The most the list may take; true when that changed its height.
    bool setMostHeight(int height);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QStringList rowActionNames(const QModelIndex& row) const override;
    void doRowAction(const QModelIndex& row, const QString& name) override;

protected:
    // The overlay's key router moves the selection; keys it leaves go past the list, which would move its
    // own current row out of step with the session's.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSelection();
    void pick(const QModelIndex& index);
    void edit(const QModelIndex& index);

    OverlayCommands m_commands;
    HistoryListModel* m_model;
    HistoryRowDelegate* m_delegate;
    int m_mostHeight = QWIDGETSIZE_MAX;
};

} // namespace vorla
