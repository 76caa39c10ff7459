#pragma once

#include "Foundation/Date.h"

#include <QWidget>

class QListView;

namespace vorla {

class AppPreferences;
class ListSearchHeader;
class OverlayFocus;
class OverlaySession;
class OverlayTextField;
class ThreadListModel;

// The overlay's list screen: the search header above the session's listed threads, grouped by section or
// in search order, with the empty state when nothing matches. Clicking a row opens its thread; the context
// menu offers undo and redo of saved changes. Keys reach the session through the overlay's key routers.
class ThreadListView final : public QWidget {
    Q_OBJECT

public:
    ThreadListView(OverlaySession& session, AppPreferences& preferences, OverlayFocus& focus,
                   QWidget* parent = nullptr);

    // The moment the list is matched, aged and counted for.
    void setNow(Date now);
    OverlayTextField& searchField() const;

private:
    void scrollToSelection();
    void mirrorSelection();
    void openRow(int row);
    void showHistoryMenu(const QPoint& position);

    OverlaySession& m_session;
    OverlayFocus& m_focus;
    ThreadListModel* m_model;
    ListSearchHeader* m_header;
    QListView* m_list;
};

} // namespace vorla
