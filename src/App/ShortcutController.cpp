/*
 * Keeps the system-wide hot key, the saved shortcut and the state shown in Settings in agreement.
 * Registering and unregistering are functions handed in through setOperations, which registers
 * nothing itself; registerSavedShortcut does that afterwards. A change goes through setShortcut, a
 * recording suspends the hot key through recordingChanged, and stop ends its use.
 */
#include "App/ShortcutController.h"

#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/UserDefaults.h"

namespace vorla {

ShortcutController::ShortcutController(AppPreferences& preferences, QObject* parent)
    : ShortcutSettings(parent)
    , m_preferences(preferences) {}

ShortcutController::~ShortcutController() = default;

void ShortcutController::setOperations(Register registerShortcut, Unregister unregister) {
    m_register = std::move(registerShortcut);
    m_unregister = std::move(unregister);
}

void ShortcutController::registerSavedShortcut() {
    // Without a register function the error and the flag keep their values.
    if (!m_register) {
        return;
    }
    const std::expected<void, QString> registered = m_register(m_preferences.shortcut());
    setRegistrationError(registered ? std::nullopt : std::optional(registered.error()));
    setIsRegistered(registered.has_value());
}

void ShortcutController::setShortcut(const OverlayShortcut& shortcut) {
    // The steps run in a lambda so that the first failure skips the rest and reaches the single
    // error branch below.
    const std::expected<void, QString> changed = [&]() -> std::expected<void, QString> {
        if (!shortcut.isValid()) {
            return std::unexpected(AppPreferences::InvalidShortcut().message());
        }
        const QByteArray stored = shortcut.jsonData();
        // Registered before it is stored, so a shortcut that cannot work is never saved.
        if (m_register) {
            if (auto registered = m_register(shortcut); !registered) {
                return registered;
            }
        }
        // Without a defaults store the shortcut still takes effect, but only in the preferences
        // object.
        if (UserDefaults* defaults = m_preferences.userDefaults()) {
            defaults->set(AppPreferences::overlayShortcutKey(), stored);
        }
        m_preferences.setShortcut(shortcut);
        return {};
    }();
    if (!changed) {
        setChangeError(changed.error());
        // The hot key keeps the previous combination when a new one fails; registering the saved one
        // again makes the registration error and flag describe it.
        registerSavedShortcut();
        return;
    }
    setChangeError(std::nullopt);
    setRegistrationError(std::nullopt);
    // With no register function the change is stored yet nothing holds the key, so the flag is
    // false.
    setIsRegistered(static_cast<bool>(m_register));
}

void ShortcutController::recordingChanged(bool recording) {
    if (!recording) {
        // Ending a recording registers whatever is saved, be it a newly chosen shortcut or the
        // previous one.
        registerSavedShortcut();
        return;
    }
    if (m_unregister) {
        m_unregister();
    }
    setIsRegistered(false);
}

void ShortcutController::stop() {
    if (m_unregister) {
        m_unregister();
    }
    // With the functions cleared, a later registerSavedShortcut does nothing and setShortcut only
    // stores.
    m_register = nullptr;
    m_unregister = nullptr;
    setIsRegistered(false);
}

void ShortcutController::setRegistrationError(const std::optional<QString>& error) {
    // Signals only on a real change, and after the field is set, so a slot reads the new value.
    if (m_registrationError != error) {
        m_registrationError = error;
        Q_EMIT registrationErrorChanged();
    }
}

void ShortcutController::setChangeError(const std::optional<QString>& error) {
    if (m_changeError != error) {
        m_changeError = error;
        Q_EMIT changeErrorChanged();
    }
}

void ShortcutController::setIsRegistered(bool registered) {
    if (m_isRegistered != registered) {
        m_isRegistered = registered;
        Q_EMIT isRegisteredChanged();
    }
}

} // namespace vorla
