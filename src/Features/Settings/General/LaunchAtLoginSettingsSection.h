#pragma once

#include "Features/Settings/Controls/SettingsFormSection.h"

class QPushButton;

namespace vorla {

class LaunchAtLoginSettings;
class SettingsErrorFooter;
class SettingsSwitch;

// The "App" section: launching Vorla at login. The switch shows the login item's status as the
// desktop reports it, so a change that did not take springs back; the status is read again each time the
// section comes on screen and whenever its window becomes active.
class LaunchAtLoginSettingsSection final : public QWidget {
    Q_OBJECT

public:
    // Without login-item settings (isolated runs) the switch stays off.
    explicit LaunchAtLoginSettingsSection(LaunchAtLoginSettings* controller, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    void render();

    LaunchAtLoginSettings* const m_controller;
    SettingsFormSection* m_section;
    SettingsSwitch* m_switch;
    bool m_awaitingFirstActivation = false;
    QWidget* m_approvalRow;
    QPushButton* m_openLoginItems;
    SettingsErrorFooter* m_footer;
};

} // namespace vorla
