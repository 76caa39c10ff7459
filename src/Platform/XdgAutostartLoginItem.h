#pragma once

#include "Platform/DesktopSettingsPane.h"
#include "Platform/LoginItemService.h"

namespace vorla {

// The login item as an XDG autostart entry: "<application id>.desktop" in the user's autostart folder
// (~/.config/autostart). Registering writes the entry whole and atomically; the status is read back from
// the file, so the desktop's own startup settings show here too.
class XdgAutostartLoginItem final : public LoginItemService {
public:
    struct Entry {
        QString folder;
        QString applicationId;
        // The program the desktop starts at sign-in.
        QString executable;
    };

    // The running program, registered in the user's autostart folder.
    static Entry standardEntry();

    explicit XdgAutostartLoginItem(Entry entry);

    QString filePath() const;
    // The entry's text; none for an executable path that no desktop entry can name.
    std::optional<QByteArray> contents() const;

    LoginItemStatus status() const override;
    [[nodiscard]] std::expected<void, QString> registerItem() override;
    [[nodiscard]] std::expected<void, QString> unregisterItem() override;
    bool canOpenSettings() const override;
    void openSettings() override;

private:
    std::expected<void, QString> writeEntry() const;

    const Entry m_entry;
    const DesktopSettingsPane m_settings{DesktopSettingsPane::Pane::startupApplications};
};

} // namespace vorla
