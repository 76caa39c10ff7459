#include "Features/Places/LaunchGuard.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

class LaunchGuardTest : public ::testing::Test {
protected:
    QUrl file(const QString& name,
              QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner) {
        const QString path = folder.filePath(name);
        QFile created(path);
        EXPECT_TRUE(created.open(QIODevice::WriteOnly));
        created.write("#!/bin/sh\n");
        created.close();
        EXPECT_TRUE(created.setPermissions(permissions));
        return QUrl::fromLocalFile(path);
    }

    QUrl folderURL() const { return QUrl::fromLocalFile(folder.path()); }

    QTemporaryDir folder;
};

TEST_F(LaunchGuardTest, ShowsProgramsInTheirFolderInsteadOfRunningThem) {
    using P = QFileDevice;
    EXPECT_EQ(LaunchGuard::urlToOpen(file(u"run.sh"_s, P::ReadOwner | P::ExeOwner)), folderURL());
    EXPECT_EQ(LaunchGuard::urlToOpen(file(u"tool"_s, P::ReadOwner | P::ExeOther)), folderURL())
        << "anyone's execute permission counts";
    EXPECT_EQ(LaunchGuard::urlToOpen(file(u"app.desktop"_s)), folderURL());
    EXPECT_EQ(LaunchGuard::urlToOpen(file(u"APP.Desktop"_s)), folderURL());

    const QUrl launcher = file(u"hidden.desktop"_s);
    const QString link = folder.filePath(u"notes.txt"_s);
    ASSERT_TRUE(QFile::link(launcher.toLocalFile(), link));
    EXPECT_EQ(LaunchGuard::urlToOpen(QUrl::fromLocalFile(link)), folderURL()) << "a link to a launcher";
    const QString secondHop = folder.filePath(u"readme.md"_s);
    ASSERT_TRUE(QFile::link(link, secondHop));
    EXPECT_EQ(LaunchGuard::urlToOpen(QUrl::fromLocalFile(secondHop)), folderURL())
        << "two links to a launcher";
    EXPECT_EQ(LaunchGuard::urlToOpen(file(u"old.kdelnk"_s)), folderURL()) << "the older launcher name";
}

TEST_F(LaunchGuardTest, OpensTheFileALinkEndsAtAndRefusesPathsWithControlCharacters) {
    const QUrl document = file(u"report.pdf"_s);
    const QString link = folder.filePath(u"shortcut"_s);
    ASSERT_TRUE(QFile::link(document.toLocalFile(), link));
    EXPECT_EQ(LaunchGuard::urlToOpen(QUrl::fromLocalFile(link)), document);

    // "%00" and other control characters would cut or bend the path past what was checked.
    const QUrl script = file(u"run"_s, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const QString& suffix : {u"%00.txt"_s, u"%0A.txt"_s, u"%1B"_s}) {
        const QUrl crafted(script.toString(QUrl::FullyEncoded) + suffix);
        ASSERT_TRUE(crafted.isLocalFile());
        EXPECT_EQ(LaunchGuard::urlToOpen(crafted), std::nullopt) << crafted.toString().toStdString();
    }
}

TEST_F(LaunchGuardTest, OpensEverythingElseAsItIs) {
    const QUrl document = file(u"report.pdf"_s);
    EXPECT_EQ(LaunchGuard::urlToOpen(document), document);
    EXPECT_EQ(LaunchGuard::urlToOpen(folderURL()), folderURL()) << "folders carry execute permission";
    const QUrl missing = QUrl::fromLocalFile(folder.filePath(u"gone.desktop"_s));
    EXPECT_EQ(LaunchGuard::urlToOpen(missing), missing);
    for (const QString& text : {u"https://example.com/app.desktop"_s, u"mailto:someone@example.com"_s}) {
        EXPECT_EQ(LaunchGuard::urlToOpen(QUrl(text)), QUrl(text));
    }
}

} // namespace
} // namespace vorla::testing
