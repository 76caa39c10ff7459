/*
 * Checks where a URL ends up by registering a recorder as Qt's handler for `file` and `https`, so
 * that nothing really opens on the desktop. A local program must lead to its folder, while a web
 * address passes unchanged even when it ends in the same file name.
 */
#include "Platform/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Takes the URLs the desktop would have opened.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    // Must stay a slot of this name: `QDesktopServices` calls it through the string "open" given
    // in `SetUp`.
    void open(const QUrl& url) { urls.append(url); }
};

class DesktopUrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& scheme : schemes) {
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        }
    }
    // Handlers are registered for the whole process; left in place, they would point at a recorder
    // that dies with the fixture.
    void TearDown() override {
        for (const QString& scheme : schemes) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }

    const QStringList schemes{u"file"_s, u"https"_s};
    UrlRecorder recorder;
    QTemporaryDir folder;
};

TEST_F(DesktopUrlOpenerTest, ShowsAProgramInItsFolderAndOpensTheRest) {
    const QString program = folder.filePath(u"install.sh"_s);
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The executable bit marks the file as a program; the file itself is empty.
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    EXPECT_TRUE(DesktopUrlOpener::open(QUrl::fromLocalFile(program)));
    EXPECT_TRUE(DesktopUrlOpener::open(QUrl(u"https://example.com/install.sh"_s)));
    EXPECT_EQ(recorder.urls,
              (QList<QUrl>{QUrl::fromLocalFile(folder.path()), QUrl(u"https://example.com/install.sh"_s)}));
}

} // namespace
} // namespace vorla::testing

#include "DesktopUrlOpenerTest.moc"
