#include "Platform/PendingNotificationFile.h"

#include "support/CapturedLog.h"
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

// A file the app cannot make sense of may hold reminders the user still wants: it is kept aside under
// another name, and the journal says where, instead of being overwritten by the next write.
TEST(PendingNotificationFileTest, AFileThatIsNoListOfRequestsIsKeptAsideAndLogged) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pending-notifications.json"));
    const QString aside = path + QStringLiteral(".unreadable");
    PendingNotification request;
    request.identifier = QStringLiteral("vorla.attention.x");
    request.delivery = Date(100);
    for (const QByteArray& contents :
         {QByteArray("[{\"identifier\": \"vorla.attention.y\", \"tit"), QByteArray("not JSON at all"),
          QByteArray("{\"identifier\": \"x\"}"), QByteArray()}) {
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        const CapturedLog log;
        EXPECT_TRUE(PendingNotificationFile::read(path).isEmpty()) << contents.constData();
        ASSERT_TRUE(PendingNotificationFile::write(path, {request})) << contents.constData();
        EXPECT_EQ(readAll(aside), contents);
        const QStringList warnings = log.warnings("vorla.notifications");
        ASSERT_EQ(warnings.size(), 1) << contents.constData();
        EXPECT_TRUE(warnings.constFirst().endsWith(QStringLiteral("moved it aside to %1.").arg(aside)))
            << warnings.constFirst().toStdString();
        EXPECT_EQ(PendingNotificationFile::read(path), QList{request});
        ASSERT_TRUE(QFile::remove(aside));
    }
}

} // namespace
} // namespace vorla::testing
