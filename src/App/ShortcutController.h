#pragma once

#include "Features/Settings/Shortcuts/ShortcutSettings.h"

#include <expected>
#include <functional>
#include <optional>

namespace vorla {

class AppPreferences;

// The overlay's global shortcut as a setting: registers the saved one, accepts a new one (checked,
// registered, then stored), lets go of the hot key while a new one is recorded, and tells the tray menu
// and Settings what went wrong. It reaches the hot key only through the two operations the delegate
// gives it in live runs; without them every registration step is skipped.
class ShortcutController final : public ShortcutSettings {
    Q_OBJECT

public:
    // Registers a shortcut as the global hot key; the error is the message the user reads.
    using Register = std::function<std::expected<void, QString>(const OverlayShortcut&)>;
    using Unregister = std::function<void()>;

    explicit ShortcutController(AppPreferences& preferences, QObject* parent = nullptr);
    ~ShortcutController() override;

    const std::optional<QString>& registrationError() const override { return m_registrationError; }
    const std::optional<QString>& changeError() const override { return m_changeError; }
    bool isRegistered() const { return m_isRegistered; }

    // Set once by the delegate in live runs, before the first registerSavedShortcut().
    void setOperations(Register registerShortcut, Unregister unregister);

    void registerSavedShortcut();
    // A refused shortcut is never stored, and the saved one is registered again.
    void setShortcut(const OverlayShortcut& shortcut) override;
    // While a new shortcut is recorded the hot key is let go, so pressing it reaches the recorder.
    void recordingChanged(bool recording) override;
    // Lets go of the hot key for good.
    void stop();

Q_SIGNALS:
    void isRegisteredChanged();

private:
    void setRegistrationError(const std::optional<QString>& error);
    void setChangeError(const std::optional<QString>& error);
    void setIsRegistered(bool registered);

    AppPreferences& m_preferences;
    Register m_register;
    Unregister m_unregister;
    std::optional<QString> m_registrationError;
    std::optional<QString> m_changeError;
    bool m_isRegistered = false;
};

} // namespace vorla
