/*
 * Stands in for the shortcut setting without registering anything with the desktop: a change goes
 * straight into the preferences, or comes back as a change error while a refusal is set. Tests
 * raise and clear the two errors by hand, and both setters signal each time they are called, also
 * when the value stays the same.
 */
#pragma once

#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/Shortcuts/ShortcutSettings.h"
#include "Foundation/KeyGlyphs.h"

#include <QStringList>

namespace vorla::testing {

// The shortcut setting as the page sees it: it takes a change unless told to refuse it, and keeps a log of
// what the page asked, in order.
class FakeShortcutSettings final : public ShortcutSettings {
public:
    explicit FakeShortcutSettings(AppPreferences& preferences)
        : m_preferences(preferences) {}

    const std::optional<QString>& registrationError() const override { return m_registrationError; }
    const std::optional<QString>& changeError() const override { return m_changeError; }

    void setShortcut(const OverlayShortcut& shortcut) override {
        // Logged before the refusal is looked at, so a refused change is in the log as well.
        calls << QStringLiteral("set ") + keyGlyphs::linuxText(shortcut.displayText());
        if (refusal) {
            setChangeError(refusal);
            return;
        }
        // The preference is written first, so whoever hears changeErrorChanged can already read
        // the new shortcut.
        m_preferences.setShortcut(shortcut);
        setChangeError(std::nullopt);
    }
    void recordingChanged(bool recording) override {
        calls << (recording ? QStringLiteral("recording") : QStringLiteral("stopped"));
    }

    void setRegistrationError(const std::optional<QString>& error) {
        m_registrationError = error;
        Q_EMIT registrationErrorChanged();
    }
    void setChangeError(const std::optional<QString>& error) {
        m_changeError = error;
        Q_EMIT changeErrorChanged();
    }

    QStringList calls;
    std::optional<QString> refusal;

private:
    AppPreferences& m_preferences;
    std::optional<QString> m_registrationError;
    std::optional<QString> m_changeError;
};

} // namespace vorla::testing
