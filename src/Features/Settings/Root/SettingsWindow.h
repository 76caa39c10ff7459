#pragma once

#include "Features/Settings/Root/SettingsPages.h"

#include <QString>
#include <QWidget>

namespace vorla {

class SettingsRootView;

// The single Settings window. It exists from its opening to its closing and never restores a previous
// session's size or place. Its title names the app and the shown page ("Vorla Settings — General"), so the
// desktop's window list tells it apart; Escape and Ctrl+W close it, as settings windows close on Linux.
class SettingsWindow final : public QWidget {
    Q_OBJECT

public:
    // The window's own identifier (object name and X11 window role), by which the app finds it.
    static QString identifier() { return QStringLiteral("Vorla.settings"); }

    explicit SettingsWindow(SettingsPages pages, QWidget* parent = nullptr);

    SettingsRootView& root() const { return *m_root; }

private:
    SettingsRootView* m_root;
};

} // namespace vorla
