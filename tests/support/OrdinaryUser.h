#pragma once

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

namespace vorla::testing {

// File permissions do not bind the administrator, whom the tests run as on some machines. While one of
// these lives, such a process acts as the unprivileged user "nobody", so that permissions decide what it
// may do as they decide for any user; anyone else goes on as themselves.
class OrdinaryUser {
public:
    static constexpr uid_t nobody = 65534;

    // Whether this process can give files away, so that a test can plant another user's file.
    static bool canPlantAnotherUsersFile() { return geteuid() == 0; }
    // The user the test acts as while one lives, whose files the test's files must be.
    static uid_t actingUser() { return canPlantAnotherUsersFile() ? nobody : geteuid(); }

    // Gives the file or folder to the acting user (for an ordinary user, who owns it already, a no-op).
    static void hand(const QString& path) {
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), actingUser(), gid_t(-1)), 0)
            << path.toStdString();
    }

    OrdinaryUser()
        : m_switched(geteuid() == 0) {
        if (m_switched) {
            EXPECT_EQ(seteuid(nobody), 0);
        }
    }
    ~OrdinaryUser() {
        if (m_switched) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool m_switched;
};

} // namespace vorla::testing
