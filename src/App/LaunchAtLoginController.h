#pragma once

#include "Features/Settings/General/LaunchAtLoginSettings.h"

#include <memory>

namespace vorla {

class LoginItemService;

// Registers and unregisters Vorla as a login item and publishes the item's status and the last failure.
// Without a service (isolated runs) it does nothing and the status stays not registered. The desktop's
// own changes show at the next refresh().
class LaunchAtLoginController final : public LaunchAtLoginSettings {
    Q_OBJECT

public:
    explicit LaunchAtLoginController(std::unique_ptr<LoginItemService> service, QObject* parent = nullptr);
    ~LaunchAtLoginController() override;

    LoginItemStatus status() const override { return m_status; }
    std::optional<QString> lastError() const override { return m_lastError; }

    // The outcome shows in lastError() and, read again afterwards either way, status().
    void setEnabled(bool enabled) override;
    void refresh() override;

    bool canOpenLoginItems() const override;
    void openLoginItems() override;

private:
    void setStatus(LoginItemStatus status);
    void setLastError(const std::optional<QString>& error);

    const std::unique_ptr<LoginItemService> m_service;
    LoginItemStatus m_status = LoginItemStatus::notRegistered;
    std::optional<QString> m_lastError;
};

} // namespace vorla
