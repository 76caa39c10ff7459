/*
 * Runs PrivateFiles against a real temporary folder that holds the path of the app's own file and,
 * outside the app folder, a victim file. The tests share one loop: plant something from
 * plantedFiles() at path(), call read, write, moveAside or makePrivate, and compare the result
 * with what stood there. The victim is handed to plantedFiles(), so its unchanged contents or mode
 * afterwards show that nothing was reached through the planted entry.
 */
#include "Foundation/PrivateFiles.h"

#include "support/OrdinaryUser.h"
#include "support/PlantedFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vorla::testing {
namespace {

// What a read found, as one text: the contents, "(nothing)" or "(refused: <reason>)".
QString found(const std::expected<std::optional<QByteArray>, QString>& read) {
    if (!read) {
        return QStringLiteral("(refused: %1)").arg(read.error());
    }
    return *read ? QString::fromUtf8(**read) : QStringLiteral("(nothing)");
}

class PrivateFilesTest : public ::testing::Test {
protected:
    // The app folder must exist before anything can be planted in it. The file object closes, and
    // so flushes, when SetUp returns: the victim's text is on disk before a test body runs.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("app"))));
        QFile file(victim());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own file");
    }

    QString path() const { return folder.filePath(QStringLiteral("app/own.json")); }
    QString victim() const { return folder.filePath(QStringLiteral("notes.txt")); }

    QTemporaryDir folder;
    static constexpr qint64 cap = 16 * 1024 * 1024;
};

TEST_F(PrivateFilesTest, ReadsItsOwnFileUpToTheCapAndNothingElse) {
    EXPECT_EQ(found(PrivateFiles::read(path(), cap)), QStringLiteral("(nothing)"));
    ASSERT_TRUE(PrivateFiles::write(path(), "{}"));
    EXPECT_EQ(found(PrivateFiles::read(path(), cap)), QStringLiteral("{}"));
    // The cap is inclusive: {} is 2 bytes, so a cap of 2 reads it and a cap of 1 refuses it.
    EXPECT_EQ(found(PrivateFiles::read(path(), 2)), QStringLiteral("{}"));
    EXPECT_EQ(found(PrivateFiles::read(path(), 1)), QStringLiteral("(refused: larger than 1 bytes)"));

    for (const PlantedFile& planted : plantedFiles(victim())) {
        plant(planted, path());
        EXPECT_TRUE(found(PrivateFiles::read(path(), cap)).startsWith(QStringLiteral("(refused: ")))
            << planted.name;
    }
    plant({"a folder", [](const QString& at) { QDir().mkpath(at); }}, path());
    EXPECT_EQ(found(PrivateFiles::read(path(), cap)), QStringLiteral("(refused: not a regular file)"));
}

TEST_F(PrivateFilesTest, NeverWritesThroughWhatStandsInTheFilesPlace) {
    for (const PlantedFile& planted : plantedFiles(victim())) {
        plant(planted, path());
        // Taken before the write, which may change what stands at the path. isFile() follows a
        // link to its target, so isSymLink() is needed to keep a link to a regular file from
        // counting as one.
        const bool regular = QFileInfo(path()).isFile() && !QFileInfo(path()).isSymLink();
        EXPECT_EQ(PrivateFiles::write(path(), "{}").has_value(), regular) << planted.name;
    }
    EXPECT_EQ(readAll(victim()), "the user's own file");
}

TEST_F(PrivateFilesTest, MovesAsideALinkItselfAndNeverAFolder) {
    for (const PlantedFile& planted : plantedFiles(victim())) {
        plant(planted, path());
        const auto aside = PrivateFiles::moveAside(path());
        ASSERT_TRUE(aside.has_value()) << planted.name;
        EXPECT_EQ(*aside, path() + QStringLiteral(".unreadable")) << planted.name;
        // exists() follows links and is false for a link whose target is missing, so isSymLink()
        // is asked too: the link itself has to be gone.
        EXPECT_FALSE(QFileInfo(path()).exists() || QFileInfo(path()).isSymLink()) << planted.name;
        EXPECT_TRUE(PrivateFiles::write(path(), "{}")) << planted.name;
    }
    EXPECT_EQ(readAll(victim()), "the user's own file");
    // Nothing to move counts as success with an empty name, not as an error.
    EXPECT_EQ(PrivateFiles::moveAside(folder.filePath(QStringLiteral("missing"))), QString());

    plant({"a folder", [](const QString& at) { QDir().mkpath(at); }}, path());
    EXPECT_EQ(PrivateFiles::moveAside(path()).error(), QStringLiteral("%1 is a folder.").arg(path()));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

// Only the app's own regular files are closed off: nothing is changed through a link, and a folder, a pipe
// or another user's file keeps its permissions.
TEST_F(PrivateFilesTest, MakesOnlyItsOwnRegularFilesPrivate) {
    // lstat looks at a link itself and not at its target. The mask keeps the permission, set-id
    // and sticky bits and drops the file type.
    const auto modeOf = [](const QString& at) {
        struct stat status {};
        lstat(QFile::encodeName(at).constData(), &status);
        return status.st_mode & 07777;
    };
    const auto openToAll = [](const QString& at) { chmod(QFile::encodeName(at).constData(), 0644); };
    openToAll(victim());
    QList<PlantedFile> planted = plantedFiles(victim());
    planted.append({"its own file, open to all", [&](const QString& at) {
                        ASSERT_TRUE(PrivateFiles::write(at, "{}"));
                        openToAll(at);
                    }});
    // Giving a file to another owner needs privileges, so this case joins the list only where it
    // can be set up. gid_t(-1) leaves the group as it is.
    if (OrdinaryUser::canPlantAnotherUsersFile()) {
        planted.append({"another user's file", [&](const QString& at) {
                            ASSERT_TRUE(PrivateFiles::write(at, "{}"));
                            openToAll(at);
                            ASSERT_EQ(
                                chown(QFile::encodeName(at).constData(), OrdinaryUser::nobody, gid_t(-1)), 0);
                        }});
    }
    planted.append({"a folder", [&](const QString& at) {
                        QDir().mkpath(at);
                        chmod(QFile::encodeName(at).constData(), 0755);
                    }});
    const mode_t deviceMode = modeOf(QStringLiteral("/dev/zero"));
    for (const PlantedFile& each : planted) {
        plant(each, path());
        // Hides the list of the same name inside the loop body; the loop is already bound to the
        // list and goes on over it.
        const QFileInfo planted(path());
        const bool own = planted.isFile() && !planted.isSymLink() && planted.ownerId() == geteuid();
        // Read before makePrivate, as the expected mode of whatever must not change: the own file
        // goes from 0644 to 0600, the folder stays at 0755.
        const mode_t before = modeOf(path());
        PrivateFiles::makePrivate(path());
        EXPECT_EQ(modeOf(path()), own ? mode_t(0600) : before) << each.name;
    }
    EXPECT_EQ(modeOf(victim()), mode_t(0644));
    EXPECT_EQ(modeOf(QStringLiteral("/dev/zero")), deviceMode);
}

} // namespace
} // namespace vorla::testing
