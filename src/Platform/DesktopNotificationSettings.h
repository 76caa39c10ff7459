#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vorla {

// The running desktop's own page of notification settings, where it has one that a program can open.
class DesktopNotificationSettings {
public:
    struct Command {
        QString program;
        QStringList arguments;

        friend bool operator==(const Command&, const Command&) = default;
    };

    using FindExecutable = std::function<QString(const QString& name)>;

    // `currentDesktop` is XDG_CURRENT_DESKTOP, a colon-separated list; the program must be installed.
    static std::optional<Command> find(const QString& currentDesktop, const FindExecutable& findExecutable);
    // The command for this session's desktop.
    static std::optional<Command> find();

    // Starts the settings on their own; false when they could not be started.
    static bool open(const Command& command);
};

} // namespace vorla
