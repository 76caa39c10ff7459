/*
 * Runs the launch-at-login controller against an in-memory service and checks the status, error
 * and change signals it publishes. A test keeps a State of its own, hands the controller a fake
 * service that refers to it, and then alters the State to play a failing request or a change made
 * outside the app. The controller's answers are compared with what the State held at the last
 * request or refresh. The State must outlive the controller, so it is declared first.
 */
#include "App/LaunchAtLoginController.h"

#include "Platform/LoginItemService.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vorla {
namespace {

// A login-item service whose requests succeed or fail as told, and whose status the test sets.
class FakeLoginItemService final : public LoginItemService {
public:
    struct State {
        LoginItemStatus status = LoginItemStatus::notRegistered;
        std::optional<QString> failure{};
        QList<bool> requests{};
    };

    // Holds a reference, not a copy: the controller takes over the fake through a unique_ptr, and
    // the shared State is how the test still steers it and reads its requests afterwards.
    explicit FakeLoginItemService(State& state)
        : m_state(state) {}

    LoginItemStatus status() const override { return m_state.status; }
    std::expected<void, QString> registerItem() override { return request(true); }
    std::expected<void, QString> unregisterItem() override { return request(false); }
    bool canOpenSettings() const override { return true; }
    void openSettings() override {}

private:
    std::expected<void, QString> request(bool enable) {
        // Recorded before the failure check, so a refused request is listed too.
        m_state.requests << enable;
        if (m_state.failure) {
            return std::unexpected(*m_state.failure);
        }
        // Reached on success alone; a failed request leaves the status as the test set it.
        m_state.status = enable ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
        return {};
    }

    State& m_state;
};

TEST(LaunchAtLoginControllerTest, WithoutAServiceNothingChanges) {
    LaunchAtLoginController controller(nullptr);
    QSignalSpy statuses(&controller, &LaunchAtLoginSettings::statusChanged);
    QSignalSpy errors(&controller, &LaunchAtLoginSettings::lastErrorChanged);
    controller.setEnabled(true);
    controller.setEnabled(false);
    controller.refresh();
    EXPECT_EQ(controller.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(controller.lastError(), std::nullopt);
    EXPECT_FALSE(controller.canOpenLoginItems());
    EXPECT_EQ(statuses.count() + errors.count(), 0);
}

TEST(LaunchAtLoginControllerTest, AFailedRequestIsToldAndTheStatusReadAgainUntilTheNextSuccess) {
    FakeLoginItemService::State service{.status = LoginItemStatus::requiresApproval};
    LaunchAtLoginController controller(std::make_unique<FakeLoginItemService>(service));
    EXPECT_EQ(controller.status(), LoginItemStatus::requiresApproval);

    service.failure = QStringLiteral("Read-only file system");
    // The desktop changed it meanwhile: the failed request still reads the status again.
    service.status = LoginItemStatus::notFound;
    controller.setEnabled(true);
    EXPECT_EQ(controller.lastError(), QStringLiteral("Read-only file system"));
    EXPECT_EQ(controller.status(), LoginItemStatus::notFound);

    service.failure.reset();
    controller.setEnabled(true);
    EXPECT_EQ(controller.lastError(), std::nullopt);
    EXPECT_EQ(controller.status(), LoginItemStatus::enabled);
    controller.setEnabled(false);
    EXPECT_EQ(controller.status(), LoginItemStatus::notRegistered);
    // The first true is the request that failed, the second the one that succeeded.
    EXPECT_EQ(service.requests, (QList<bool>{true, true, false}));
}

TEST(LaunchAtLoginControllerTest, RefreshPublishesOnlyARealChange) {
    FakeLoginItemService::State service;
    LaunchAtLoginController controller(std::make_unique<FakeLoginItemService>(service));
    QSignalSpy statuses(&controller, &LaunchAtLoginSettings::statusChanged);
    // The State still holds notRegistered, as it did when the controller was built, so there is
    // nothing to announce.
    controller.refresh();
    EXPECT_EQ(statuses.count(), 0);

    service.status = LoginItemStatus::enabled;
    controller.refresh();
    EXPECT_EQ(controller.status(), LoginItemStatus::enabled);
    EXPECT_EQ(statuses.count(), 1);
    controller.refresh();
    EXPECT_EQ(statuses.count(), 1);
}

} // namespace
} // namespace vorla
