/*
 * Exercises the login item against a real folder on disk: an entry is written, read back, altered
 * from outside and removed, and the reported status is compared at each stage. The fixture points
 * XDG_CONFIG_HOME at a temporary folder before a login item is built, so the user's own autostart
 * folder stays untouched. The tests on quoting and on failed writes pass their own folder, id and
 * program instead of the standard ones. Success, failure and the reason for it are read from the
 * returned values, and in the last test from the captured log as well.
 */
#include "Platform/XdgAutostartLoginItem.h"

#include "support/CapturedLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorla {
namespace {

class XdgAutostartLoginItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        // Has to come before the first call of item(), whose standard entry is expected to resolve
        // to a file below this folder.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // A program that exists and may run, standing in for Vorla.
        program = config.filePath(QStringLiteral("bin/vorla"));
        QDir().mkpath(config.filePath(QStringLiteral("bin")));
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A newly created file has no execute permission, so it is granted here explicitly.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previousConfig); }

    // Swaps only the executable and keeps the standard folder and id. Separate calls therefore
    // give objects that share one file, which is how rewrite() finds what a test registered.
    XdgAutostartLoginItem item() const {
        XdgAutostartLoginItem::Entry entry = XdgAutostartLoginItem::standardEntry();
        entry.executable = program;
        return XdgAutostartLoginItem(entry);
    }

    // Edits the entry behind the login item's back, as a desktop would, so it needs a registered
    // entry. The check for `from` keeps a case from passing on an unchanged file. A failed ASSERT
    // leaves only this helper, not the calling test.
    void rewrite(const QByteArray& from, const QByteArray& to) const {
        QFile file(item().filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        ASSERT_TRUE(text.contains(from));
        text.replace(from, to);
        // The old text has to go first because the new one may be shorter: `Hidden=true` is three
        // bytes less than `Terminal=false`.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QTemporaryDir config;
    QByteArray previousConfig;
    QString program;
};

TEST_F(XdgAutostartLoginItemTest, RegisteringWritesAnAutostartEntryInTheUsersConfigFolder) {
    XdgAutostartLoginItem loginItem = item();
    EXPECT_EQ(loginItem.filePath(), config.filePath(QStringLiteral("autostart/app.vorla.Vorla.desktop")));
    EXPECT_EQ(loginItem.status(), LoginItemStatus::notRegistered);

    ASSERT_TRUE(loginItem.registerItem());
    EXPECT_EQ(loginItem.status(), LoginItemStatus::enabled);
    QFile file(loginItem.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\nName=Vorla\n"));
    // The line breaks on both sides demand a whole line, so `TryExec=` cannot satisfy the search
    // for `Exec=`. The path is quoted in Exec and bare in TryExec.
    EXPECT_TRUE(text.contains("\nExec=\"" + program.toUtf8() + "\"\n"));
    EXPECT_TRUE(text.contains("\nTryExec=" + program.toUtf8() + "\n"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(config.filePath(QStringLiteral("autostart"))).entryList(QDir::Files),
              QStringList{QStringLiteral("app.vorla.Vorla.desktop")});

    // Registering again rewrites the same entry.
    ASSERT_TRUE(loginItem.registerItem());
    ASSERT_TRUE(loginItem.unregisterItem());
    EXPECT_FALSE(QFile::exists(loginItem.filePath()));
    EXPECT_EQ(loginItem.status(), LoginItemStatus::notRegistered);
    // Unregistering what is not registered succeeds.
    EXPECT_TRUE(loginItem.unregisterItem());
}

TEST_F(XdgAutostartLoginItemTest, TheStatusIsReadBackFromTheEntryAsTheDesktopLeftIt) {
    struct Case {
        const char* name;
        QByteArray from;
        QByteArray to;
        LoginItemStatus expected;
    };
    // Each case changes one thing and leaves the rest as registered. The hidden entry still says
    // it is enabled, so Hidden must win; the missing program is changed in TryExec alone, while
    // Exec still names the existing one.
    const Case cases[] = {
        {"turned off in the desktop's startup settings", "X-GNOME-Autostart-enabled=true",
         "X-GNOME-Autostart-enabled=false", LoginItemStatus::requiresApproval},
        {"hidden, which the desktop treats as deleted", "Terminal=false", "Hidden=true",
         LoginItemStatus::notRegistered},
        {"pointing at a program that is gone", "TryExec=" + program.toUtf8(), "TryExec=/nowhere/vorla",
         LoginItemStatus::notFound},
        {"not a desktop entry at all", "[Desktop Entry]", "[Something Else]", LoginItemStatus::notRegistered},
        {"spaced around its equals signs", "X-GNOME-Autostart-enabled=true",
         "X-GNOME-Autostart-enabled = false", LoginItemStatus::requiresApproval},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XdgAutostartLoginItem loginItem = item();
        ASSERT_TRUE(loginItem.registerItem());
        rewrite(c.from, c.to);
        // The same object registered the entry before it was changed, so a status remembered from
        // then would fail here.
        EXPECT_EQ(loginItem.status(), c.expected);
        // Registering again makes it an enabled entry of ours.
        ASSERT_TRUE(loginItem.registerItem());
        EXPECT_EQ(loginItem.status(), LoginItemStatus::enabled);
    }
}

TEST_F(XdgAutostartLoginItemTest, TheProgramsPathIsQuotedSoNoPartOfItRunsAsACommand) {
    struct Case {
        QString executable;
        QByteArray exec;
        QByteArray tryExec;
    };
    // Exec is escaped twice: a quote in the path first becomes `\"`, then its backslash is
    // doubled, giving `\\"`. A percent sign is doubled because it starts a field code there.
    // TryExec gets the string escaping only, so quotes and percent signs stay single.
    const Case cases[] = {
        {QStringLiteral("/opt/My Apps/vorla"), R"(Exec="/opt/My Apps/vorla")", "TryExec=/opt/My Apps/vorla"},
        {QStringLiteral("/opt/a\"b`c$d/vorla"), R"(Exec="/opt/a\\"b\\`c\\$d/vorla")",
         "TryExec=/opt/a\"b`c$d/vorla"},
        // A backslash needs four: one for the quoting, doubled by the string escaping.
        {QStringLiteral("/opt/a\\b/vorla"), R"(Exec="/opt/a\\\\b/vorla")", R"(TryExec=/opt/a\\b/vorla)"},
        {QStringLiteral("/opt/100%/vorla"), R"(Exec="/opt/100%%/vorla")", "TryExec=/opt/100%/vorla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable.toStdString());
        const auto text =
            XdgAutostartLoginItem({QStringLiteral("/tmp"), QStringLiteral("id"), c.executable}).contents();
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->contains('\n' + c.exec + '\n')) << text->toStdString();
        EXPECT_TRUE(text->contains('\n' + c.tryExec + '\n')) << text->toStdString();
    }
    // A line break could start a key of its own: such a path is refused, and nothing is written.
    XdgAutostartLoginItem broken({config.filePath(QStringLiteral("autostart")),
                                  QStringLiteral("app.vorla.Vorla"),
                                  QStringLiteral("/opt/vorla\nHidden=true")});
    EXPECT_FALSE(broken.contents());
    EXPECT_FALSE(broken.registerItem());
    // The cases above only asked for contents, so a file here could come only from the refused
    // registration.
    EXPECT_FALSE(QFile::exists(broken.filePath()));
}

TEST_F(XdgAutostartLoginItemTest, AFolderThatCannotBeWrittenFailsWithTheSystemsReason) {
    const QString locked = config.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // The folder exists and can be read and entered, so creating the entry is what fails, while
    // status() can still look inside.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(locked).isWritable()) {
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    XdgAutostartLoginItem loginItem({locked, QStringLiteral("app.vorla.Vorla"), program});
    const auto outcome = loginItem.registerItem();
    ASSERT_FALSE(outcome);
    EXPECT_FALSE(outcome.error().isEmpty());
    EXPECT_EQ(loginItem.status(), LoginItemStatus::notRegistered);
    // Removing anything inside a folder needs write permission on it, so this is restored before
    // the temporary folder is deleted.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(XdgAutostartLoginItemTest, AnEntryThatCannotBeWrittenIsLoggedWithTheReason) {
    // A file where the folder should be stops every user, administrators included.
    const QString blocker = config.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    XdgAutostartLoginItem loginItem(
        {blocker + QStringLiteral("/autostart"), QStringLiteral("app.vorla.Vorla"), program});
    // Must exist before registerItem() runs, since it collects only messages logged during its
    // lifetime.
    const testing::CapturedLog log;
    const auto outcome = loginItem.registerItem();
    ASSERT_FALSE(outcome);
    const QStringList logged = log.warnings("vorla.autostart");
    // Stops the test on an empty list, from which first() must not be called.
    ASSERT_EQ(logged.size(), 1) << "the journal keeps why launch at login failed";
    // The log may add words around the reason, but must carry the same one the caller receives.
    EXPECT_TRUE(logged.first().contains(outcome.error()));
}

} // namespace
} // namespace vorla
