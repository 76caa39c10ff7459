#pragma once

#include <QString>
#include <QWidget>

namespace vorla {

// The single Settings window. It exists from its opening to its closing and never restores a previous
// session's size or place.
class SettingsWindow final : public QWidget {
    Q_OBJECT

public:
    // The window's own identifier (object name and X11 window role), by which the app finds it.
    static QString identifier() { return QStringLiteral("Vorla.settings"); }

    explicit SettingsWindow(QWidget* parent = nullptr);
};

} // namespace vorla
