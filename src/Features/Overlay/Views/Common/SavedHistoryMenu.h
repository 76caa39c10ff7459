#pragma once

#include <QMenu>

namespace vorla {

class OverlayCommands;
class OverlayScene;

// The "History" submenu of the list's context menu: undo and redo with the name of the change they act
// on, the composer's draft changes first, then the store's saved ones. Titles and states are read when
// the menu is made, so they name what a click will do.
class SavedHistoryMenu final : public QMenu {
    Q_OBJECT

public:
    SavedHistoryMenu(const OverlayScene& scene, const OverlayCommands& commands, QWidget* parent = nullptr);
};

} // namespace vorla
