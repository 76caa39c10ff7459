/*
 * Passes login item requests to the service and caches the resulting status and error, so the
 * getters never query the service. Changes go through two setters that signal when a value
 * differs.
 */
#include "App/LaunchAtLoginController.h"

#include "Platform/LoginItemService.h"

namespace vorla {

LaunchAtLoginController::LaunchAtLoginController(std::unique_ptr<LoginItemService> service, QObject* parent)
    : LaunchAtLoginSettings(parent)
    , m_service(std::move(service)) {
    // Assigned directly: nobody can be connected during construction, so a signal would reach no
    // one.
    if (m_service) {
        m_status = m_service->status();
    }
}

// Defined here because destroying the unique_ptr needs the complete LoginItemService, which the
// header merely declares.
LaunchAtLoginController::~LaunchAtLoginController() = default;

void LaunchAtLoginController::setEnabled(bool enabled) {
    if (!m_service) {
        return;
    }
    const std::expected<void, QString> outcome =
        enabled ? m_service->registerItem() : m_service->unregisterItem();
    // Success clears an earlier error. The error is published before the status is read again.
    setLastError(outcome ? std::nullopt : std::optional(outcome.error()));
    setStatus(m_service->status());
}

void LaunchAtLoginController::refresh() {
    if (m_service) {
        setStatus(m_service->status());
    }
}

bool LaunchAtLoginController::canOpenLoginItems() const {
    return m_service && m_service->canOpenSettings();
}

void LaunchAtLoginController::openLoginItems() {
    if (m_service) {
        m_service->openSettings();
    }
}

void LaunchAtLoginController::setStatus(LoginItemStatus status) {
    if (m_status != status) {
        m_status = status;
        Q_EMIT statusChanged();
    }
}

void LaunchAtLoginController::setLastError(const std::optional<QString>& error) {
    if (m_lastError != error) {
        m_lastError = error;
        Q_EMIT lastErrorChanged();
    }
}

} // namespace vorla
