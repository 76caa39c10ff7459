#include "Platform/SingleInstance.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vorla {
namespace {

class SingleInstanceTest : public testing::Test {
protected:
    QTemporaryDir folder;
    QString socketPath = folder.filePath(QStringLiteral("app.vorla.Vorla.instance"));
};

TEST_F(SingleInstanceTest, ALaterClaimFindsTheFirstAndLeavesItInPlace) {
    auto first = SingleInstance::claim(socketPath);
    ASSERT_TRUE(first.has_value()) << first.error().message.toStdString();

    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto later = SingleInstance::claim(socketPath);
        ASSERT_FALSE(later.has_value());
        EXPECT_EQ(later.error().kind, SingleInstance::ClaimError::Kind::alreadyRunning);
    }

    first->reset();
    EXPECT_TRUE(SingleInstance::claim(socketPath).has_value());
}

TEST_F(SingleInstanceTest, ASocketLeftByAnInstanceThatDiedIsTakenOver) {
    // A bound socket closed without unlinking, as a killed process leaves it.
    const QByteArray path = socketPath.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(descriptor);
    ASSERT_TRUE(QFile::exists(socketPath));

    const auto claim = SingleInstance::claim(socketPath);
    ASSERT_TRUE(claim.has_value()) << claim.error().message.toStdString();
    EXPECT_FALSE(SingleInstance::claim(socketPath).has_value());
}

TEST_F(SingleInstanceTest, AnUnusableFolderIsReportedNotMistakenForARunningInstance) {
    const auto claim =
        SingleInstance::claim(folder.filePath(QStringLiteral("missing/app.vorla.Vorla.instance")));
    ASSERT_FALSE(claim.has_value());
    EXPECT_EQ(claim.error().kind, SingleInstance::ClaimError::Kind::unavailable);
    EXPECT_FALSE(claim.error().message.isEmpty());
}

} // namespace
} // namespace vorla
