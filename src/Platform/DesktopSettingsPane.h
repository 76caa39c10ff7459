#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vorla {

// The desktop's own settings for a concern, opened as the desktop's settings program shows them. Only
// desktops whose settings program is known, and installed, have one.
class DesktopSettingsPane {
public:
    enum class Pane { notifications, startupApplications };

    // Finds a program on the search path, empty when there is none (QStandardPaths::findExecutable).
    using FindProgram = std::function<QString(const QString& name)>;

    // The command that opens the pane on the desktops named (XDG_CURRENT_DESKTOP, colon-separated), or none.
    static std::optional<QStringList> command(Pane pane, const QString& currentDesktops,
                                              const FindProgram& findProgram);

    explicit DesktopSettingsPane(Pane pane);

    bool isAvailable() const { return m_command.has_value(); }
    // Starts the settings program; false when there is none or it could not start.
    bool open() const;

private:
    std::optional<QStringList> m_command;
};

} // namespace vorla
