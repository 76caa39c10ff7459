#include "Platform/PendingNotificationFile.h"

#include "support/PlantedFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

// The pending notifications are read at every start: anything in the file's place but the app's own file
// reads as none and is moved aside, so the next write neither follows a link nor loses what was there.
TEST(PendingNotificationFileTest, AnythingButItsOwnFileIsNeitherReadNorWrittenThrough) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data/pending-notifications.json"));
    const QString victim = folder.filePath(QStringLiteral("notes.json"));
    PendingNotification request;
    request.identifier = QStringLiteral("vorla.attention.x");
    request.content.title = QStringLiteral("Due");
    request.delivery = Date(100);
    ASSERT_TRUE(PendingNotificationFile::write(victim, {request}));
    const QByteArray victimContents = readAll(victim);

    for (const PlantedFile& planted : plantedFiles(victim)) {
        plant(planted, path);
        EXPECT_TRUE(PendingNotificationFile::read(path).isEmpty()) << planted.name;
        EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()) << planted.name;
        ASSERT_TRUE(PendingNotificationFile::write(path, {request})) << planted.name;
        EXPECT_EQ(PendingNotificationFile::read(path), QList{request}) << planted.name;
    }
    EXPECT_EQ(readAll(victim), victimContents);
}

} // namespace
} // namespace vorla::testing
