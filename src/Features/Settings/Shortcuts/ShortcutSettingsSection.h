#pragma once

#include "Features/Settings/Controls/SettingsFormSection.h"

namespace vorla {

class AppPreferences;
class SettingsErrorFooter;
class ShortcutRecorderButton;
class ShortcutSettings;

// The "Keyboard shortcut" section: records the shortcut that shows and hides Vorla, restores the default
// one while another is set, and tells why the last change was refused or the shortcut could not be
// registered.
class ShortcutSettingsSection final : public SettingsFormSection {
    Q_OBJECT

public:
    ShortcutSettingsSection(AppPreferences& preferences, ShortcutSettings& controller,
                            QWidget* parent = nullptr);

private:
    void render();

    AppPreferences& m_preferences;
    ShortcutSettings& m_controller;
    ShortcutRecorderButton* m_recorder;
    QWidget* m_restoreRow;
    SettingsErrorFooter* m_footer;
};

} // namespace vorla
