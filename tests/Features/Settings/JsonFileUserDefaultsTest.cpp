/*
 * Tests the preferences file through the disk: values are mostly written by one object and read by
 * a new one on the same path, so they cannot come from memory. The fixture gives each test its own
 * temporary folder, and its helpers go around the class to plant raw content or look at the raw
 * bytes. Where reading or saving has to fail, the tests also capture the log and compare its
 * warnings.
 */
#include "Features/Settings/JsonFileUserDefaults.h"

#include "support/CapturedLog.h"
#include "support/PlantedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

class JsonFileUserDefaultsTest : public ::testing::Test {
protected:
    // The config/app folders do not exist at first, so a test that goes straight to set() also
    // checks that saving creates them.
    QString path() const { return m_folder.filePath(QStringLiteral("config/app/preferences.json")); }

    // QFile::open() creates no folders, hence mkpath() first. The QFile closes on return, so the
    // content is on disk before the test opens the path again.
    void writeFile(const QByteArray& content) const {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // A file that cannot be opened gives the same empty result as an empty one, so compare only
    // with content that is not empty.
    QByteArray readFile() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_folder;
};

TEST_F(JsonFileUserDefaultsTest, KeepsValueKindsAcrossRuns) {
    {
        JsonFileUserDefaults defaults(path());
        defaults.set(QStringLiteral("flag"), true);
        // This is 2^53 + 1, the first whole number a double cannot hold. Passed through a double
        // it would come back as 9007199254740992.
        defaults.set(QStringLiteral("count"), qint64(9007199254740993));
        defaults.set(QStringLiteral("volume"), 0.25);
        defaults.set(QStringLiteral("name"), QStringLiteral("Ana"));
        // The explicit length keeps the zero byte and what follows it: 7 characters of JSON, the
        // zero byte and the x make 9. Without it the array would end at the zero byte.
        defaults.set(QStringLiteral("blob"), QByteArray("{\"a\":1}\0x", 9));
        defaults.set(QStringLiteral("gone"), true);
        defaults.removeObject(QStringLiteral("gone"));
    }
    const JsonFileUserDefaults reread(path());
    EXPECT_EQ(reread.object(QStringLiteral("flag")), UserDefaults::Value(true));
    EXPECT_EQ(reread.object(QStringLiteral("count")), UserDefaults::Value(qint64(9007199254740993)));
    EXPECT_EQ(reread.object(QStringLiteral("volume")), UserDefaults::Value(0.25));
    EXPECT_EQ(reread.object(QStringLiteral("name")), UserDefaults::Value(QStringLiteral("Ana")));
    EXPECT_EQ(reread.data(QStringLiteral("blob")), QByteArray("{\"a\":1}\0x", 9));
    EXPECT_EQ(reread.object(QStringLiteral("gone")), std::nullopt);
    // A stored string is not bytes: data() reports it as absent instead of converting it.
    EXPECT_EQ(reread.data(QStringLiteral("name")), std::nullopt);
}

TEST_F(JsonFileUserDefaultsTest, MalformedFileReadsEmptyAndStaysUntilAChange) {
    const QByteArray malformed = "{\"flag\": true,";
    writeFile(malformed);
    {
        JsonFileUserDefaults defaults(path());
        EXPECT_EQ(defaults.object(QStringLiteral("flag")), std::nullopt);
        // Removing a key that was not read is no change, so it must not cause a write; a write
        // here would replace the malformed text checked below.
        defaults.removeObject(QStringLiteral("flag"));
    }
    EXPECT_EQ(readFile(), malformed);

    // The temporary is destroyed at the end of the statement, so the next line reads what was
    // saved and shares no state with it.
    JsonFileUserDefaults(path()).set(QStringLiteral("flag"), false);
    EXPECT_EQ(JsonFileUserDefaults(path()).object(QStringLiteral("flag")), UserDefaults::Value(false));
}

// Writing the values of one run over a file that could not be read would lose every other setting in it.
TEST_F(JsonFileUserDefaultsTest, AnUnreadableFileIsMovedAsideBeforeTheFirstWriteAndNeverOverwritten) {
    const QByteArray malformed = "{\"flag\": true, \"sound\": \"Glass\"";
    // This parses as JSON but has an array at the top, so there are no keys to read. It is treated
    // like text that does not parse.
    const QByteArray notAnObject = "[1, 2]";
    vorla::testing::CapturedLog log;
    for (const QByteArray& content : {malformed, notAnObject}) {
        // The second round puts bad content over the good file left by the first. The name
        // .unreadable is taken by then, so the copy gets the suffix -2.
        writeFile(content);
        JsonFileUserDefaults defaults(path());
        defaults.set(QStringLiteral("volume"), 0.5);
        // A second write in the same run finds a good file and must move nothing aside, or
        // .unreadable-2 would hold the wrong content.
        defaults.set(QStringLiteral("flag"), false);
    }
    QFile first(path() + QStringLiteral(".unreadable"));
    QFile second(path() + QStringLiteral(".unreadable-2"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), malformed);
    EXPECT_EQ(second.readAll(), notAnObject);
    const JsonFileUserDefaults reread(path());
    EXPECT_EQ(reread.object(QStringLiteral("volume")), UserDefaults::Value(0.5));
    EXPECT_EQ(reread.object(QStringLiteral("flag")), UserDefaults::Value(false));
    // arg() replaces each %1 in the text, so the one path fills both places.
    EXPECT_TRUE(
        log.warnings("vorla.settings")
            .contains(
                QStringLiteral("Moved the unreadable preferences %1 aside to %1.unreadable.").arg(path())))
        << log.warnings("vorla.settings").join(u'\n').toStdString();
}

// Only the app's own regular file is read: anything else in its place reads as no preferences and is
// moved aside before the first write, and whatever a link points to is neither read nor written.
TEST_F(JsonFileUserDefaultsTest, AnythingButItsOwnFileIsNeitherReadNorWrittenThrough) {
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("notes.json"));
    {
        // The file holds valid preferences on purpose: if a link to it were followed, flag would
        // read as true instead of absent.
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"flag": true})");
    }
    for (const vorla::testing::PlantedFile& planted : vorla::testing::plantedFiles(victim)) {
        vorla::testing::plant(planted, path());
        // A new log for each round, so that the first warning checked below belongs to this kind
        // of planted file.
        vorla::testing::CapturedLog log;
        {
            JsonFileUserDefaults defaults(path());
            EXPECT_EQ(defaults.object(QStringLiteral("flag")), std::nullopt) << planted.name;
            defaults.set(QStringLiteral("volume"), 0.5);
        }
        EXPECT_EQ(JsonFileUserDefaults(path()).object(QStringLiteral("volume")), UserDefaults::Value(0.5))
            << planted.name;
        EXPECT_FALSE(QFileInfo(path()).isSymLink()) << planted.name;
        // exists() follows a link and is false when its target is gone, so a link that was moved
        // aside has to be recognised by isSymLink().
        EXPECT_TRUE(QFileInfo(path() + QStringLiteral(".unreadable")).isSymLink() ||
                    QFileInfo::exists(path() + QStringLiteral(".unreadable")))
            << planted.name;
        const QStringList warnings = log.warnings("vorla.settings");
        EXPECT_TRUE(
            !warnings.isEmpty() &&
            warnings.front().startsWith(QStringLiteral("Could not read the preferences in %1 (").arg(path())))
            << planted.name << ": " << warnings.join(u'\n').toStdString();
    }
    EXPECT_EQ(vorla::testing::readAll(victim), R"({"flag": true})");
}

TEST_F(JsonFileUserDefaultsTest, TheFileAndItsFolderAreTheUsersAlone) {
    JsonFileUserDefaults(path()).set(QStringLiteral("flag"), true);
    // Qt reports the current user's rights in 0x0700 besides the owner's in 0x7000. The mask drops
    // that repetition, so mode 0600 leaves 0x6000, with nothing for the group or others.
    EXPECT_EQ(QFile::permissions(path()) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A folder also needs the execute bit to be entered, so mode 0700 leaves 0x7000 here.
    EXPECT_EQ(QFileInfo(QFileInfo(path()).absolutePath()).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(JsonFileUserDefaultsTest, TheJournalSaysWhenTheFileCannotBeReadOrSaved) {
    vorla::testing::CapturedLog log;
    writeFile("{\"flag\": true,");
    // Called only for the warning it logs; the result does not matter.
    JsonFileUserDefaults(path()).object(QStringLiteral("flag"));
    QFile::remove(path());
    ASSERT_TRUE(QDir().mkpath(path())); // a folder where the file should be
    // This one statement gives the second and third warnings: reading what is at the path fails
    // first, then saving does.
    JsonFileUserDefaults(path()).set(QStringLiteral("flag"), false);

    const QStringList warnings = log.warnings("vorla.settings");
    // Must stop the test on a mismatch, since the checks below index up to the third entry.
    ASSERT_EQ(warnings.size(), 3) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(
        warnings[0].startsWith(QStringLiteral("The preferences in %1 are not a JSON object").arg(path())));
    EXPECT_TRUE(warnings[1].startsWith(QStringLiteral("Could not read the preferences in %1").arg(path())));
    EXPECT_TRUE(warnings[2].startsWith(QStringLiteral("Could not save the preferences to %1").arg(path())));
}

TEST_F(JsonFileUserDefaultsTest, UnknownValuesReadAsAbsentAndSurviveRewrites) {
    // Four kinds of entry that give no value: an array, a null, a data entry whose text does not
    // decode, and an object without data.
    writeFile(R"({"list": [1, 2], "nothing": null, "blob": {"data": "%%%"}, "other": {"x": 1}})");
    JsonFileUserDefaults defaults(path());
    for (const QString& key : {QStringLiteral("list"), QStringLiteral("nothing"), QStringLiteral("blob"),
                               QStringLiteral("other")}) {
        EXPECT_EQ(defaults.object(key), std::nullopt) << key.toStdString();
    }
    // Changing one key must carry along the entries that read as absent, not drop them.
    defaults.set(QStringLiteral("flag"), true);
    const QByteArray written = readFile();
    EXPECT_TRUE(written.contains("\"list\"") && written.contains("\"other\"")) << written.toStdString();
}

TEST_F(JsonFileUserDefaultsTest, MissingFileIsNotCreatedByReading) {
    const JsonFileUserDefaults defaults(path());
    EXPECT_EQ(defaults.object(QStringLiteral("flag")), std::nullopt);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST(JsonFileUserDefaultsPathTest, LivesInTheApplicationsConfigFolder) {
    // The macro is a string literal joined to its neighbours at compile time. Only the end is
    // compared, because the folder before it depends on the user and the system.
    EXPECT_TRUE(JsonFileUserDefaults::standardFilePath().endsWith(
        QStringLiteral("/" VORLA_APPLICATION_ID "/preferences.json")));
}

} // namespace
} // namespace vorla::testing
