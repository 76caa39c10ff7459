#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Foundation/Date.h"

#include <QWidget>

class QListView;

namespace vorla {

class AppPreferences;
class ListSearchHeader;
class OverlayFocus;
class OverlayList;
class OverlayScene;
class OverlayTextField;
class ThreadListModel;

// The overlay's list screen: the search header above the session's listed threads, grouped by section or
// in search order, with the empty state when nothing matches. Clicking a row opens its thread; the context
// menu offers undo and redo of saved changes. Keys reach the session through the overlay's key routers.
class ThreadListView final : public QWidget {
    Q_OBJECT

public:
    ThreadListView(const OverlayScene& scene, const OverlayList& list, const OverlayCommands& commands,
                   OverlayFocus& focus, AppPreferences& preferences, QWidget* parent = nullptr);

    // The moment the list is matched, aged and counted for.
    void setNow(Date now);
    OverlayTextField& searchField() const;

private:
    void scrollToSelection();
    void mirrorSelection();
    void openRow(int row);
    void showHistoryMenu(const QPoint& position);

    const OverlayScene& m_scene;
    OverlayCommands m_commands;
    ThreadListModel* m_model;
    ListSearchHeader* m_header;
    QListView* m_list;
};

} // namespace vorla
