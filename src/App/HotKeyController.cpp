/*
 * Holds at most one grabbed key combination and runs the action when the grabber reports a press.
 * Registration installs the handler first and then grabs the key; the handler stays in place while
 * one combination replaces another. Failures come back as a RegistrationError, which builds its
 * text from the failed stage and the status.
 */
#include "App/HotKeyController.h"

#include "Foundation/KeyGlyphs.h"
#include "Platform/HotKeyGrabber.h"

namespace vorla {

QString HotKeyController::RegistrationError::message() const {
    // Has to precede the general handler case, which would otherwise show a bare error number.
    if (kind == Kind::eventHandler && status == HotKeyGrabber::noX11Connection) {
        return QStringLiteral("Without an X11 display Vorla has no global shortcut of its own: bind “vorla "
                              "--toggle” to a key in your desktop's keyboard settings.");
    }
    if (kind == Kind::eventHandler) {
        return QStringLiteral("Vorla could not install its shortcut handler (error %1).").arg(status);
    }
    const QString shortcut = keyGlyphs::linuxText(shortcutText);
    if (status == HotKeyGrabber::alreadyInUse) {
        return shortcut + QStringLiteral(" is unavailable because another app is already using it.");
    }
    return shortcut + QStringLiteral(" could not be registered (error %1).").arg(status);
}

HotKeyController::HotKeyController(HotKeyGrabber& grabber, std::function<void(quint32 time)> action)
    : m_grabber(grabber)
    , m_action(std::move(action)) {}

// The press connection belongs to the grabber, not to this object, so it would outlive the
// controller if it were not cut here.
HotKeyController::~HotKeyController() {
    unregister();
}

std::expected<void, HotKeyController::RegistrationError>
HotKeyController::registerShortcut(const OverlayShortcut& shortcut) {
    // The label only names the key: the same combination stays grabbed as it is.
    if (m_registeredShortcut && m_registeredShortcut->keyCode == shortcut.keyCode &&
        m_registeredShortcut->carbonModifiers == shortcut.carbonModifiers) {
        return {};
    }
    if (!m_eventHandler) {
        if (auto installed = installEventHandler(); !installed) {
            return installed;
        }
    }
    const HotKeyGrabResult grabbed = m_grabber.grab(shortcut.keyCode, shortcut.carbonModifiers);
    if (!grabbed) {
        // Without an earlier hot key nothing is left to listen for, so the handler goes too and
        // the next attempt starts afresh. With one, the handler must stay to serve it.
        if (!m_hotKey) {
            removeEventHandler();
        }
        return std::unexpected(
            RegistrationError{RegistrationError::Kind::hotKey, grabbed.error(), shortcut.displayText()});
    }
    // The old grab is released before its handle is overwritten, as m_hotKey is the sole record of
    // it here.
    if (m_hotKey) {
        m_grabber.release(*m_hotKey);
    }
    m_hotKey = *grabbed;
    m_registeredShortcut = shortcut;
    return {};
}

void HotKeyController::unregister() {
    if (m_hotKey) {
        m_grabber.release(*m_hotKey);
        m_hotKey.reset();
    }
    removeEventHandler();
    m_registeredShortcut.reset();
}

std::expected<void, HotKeyController::RegistrationError> HotKeyController::installEventHandler() {
    if (const std::expected<void, int> installed = m_grabber.installHandler(); !installed) {
        return std::unexpected(
            RegistrationError{RegistrationError::Kind::eventHandler, installed.error(), {}});
    }
    m_eventHandler = QObject::connect(&m_grabber, &HotKeyGrabber::pressed, &m_grabber, m_action);
    return {};
}

// The connection doubles as the installed flag; clearing it pairs one removeHandler() with each
// successful install.
void HotKeyController::removeEventHandler() {
    if (m_eventHandler) {
        QObject::disconnect(m_eventHandler);
        m_eventHandler = {};
        m_grabber.removeHandler();
    }
}

} // namespace vorla
