#pragma once

#include "Features/Settings/OverlayShortcut.h"

#include <QMetaObject>
#include <QString>
#include <expected>
#include <functional>
#include <optional>

namespace vorla {

class HotKeyGrabber;
enum class HotKeyGrab : int;

// The one global hot key that toggles the overlay. A new combination is grabbed before the old one is let
// go, and a combination that cannot be grabbed leaves the previous one working.
class HotKeyController final {
public:
    struct RegistrationError {
        enum class Kind { eventHandler, hotKey };
        Kind kind;
        int status;
        // The shortcut's designed text ("⌥Space"); empty for the handler.
        QString shortcutText;

        // What the user reads, with the keys named as on a Linux keyboard.
        QString message() const;
    };

    // `action` runs on the main thread for each press, with the press's server time.
    HotKeyController(HotKeyGrabber& grabber, std::function<void(quint32 time)> action);
    ~HotKeyController();
    HotKeyController(const HotKeyController&) = delete;
    HotKeyController& operator=(const HotKeyController&) = delete;

    [[nodiscard]] std::expected<void, RegistrationError> registerShortcut(const OverlayShortcut& shortcut);
    // Lets go of the hot key and stops listening; calling it again does nothing.
    void unregister();

private:
    [[nodiscard]] std::expected<void, RegistrationError> installEventHandler();
    void removeEventHandler();

    HotKeyGrabber& m_grabber;
    const std::function<void(quint32)> m_action;
    QMetaObject::Connection m_eventHandler;
    std::optional<HotKeyGrab> m_hotKey;
    std::optional<OverlayShortcut> m_registeredShortcut;
};

} // namespace vorla
