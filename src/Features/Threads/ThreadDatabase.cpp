/*
 * Opens a SQLite connection, to a file or in memory, and hands it out only after the schema
 * migrations have succeeded on it. The current schema is written down nowhere as a whole: it is
 * the result of the steps below, each of which builds on the tables as the earlier ones left them.
 * A schema change therefore goes in as a new step at the end.
 */
#include "Features/Threads/ThreadDatabase.h"

#include "Foundation/Sqlite/SqliteMigrator.h"

namespace vorla {

namespace {

// Every schema the application ever had, in order. A migration, once released, never changes: files
// in the field carry its name as applied.
SqliteMigrator threadMigrator() {
    SqliteMigrator migrator;
    // A thread's Places, events and tag links each hold distinct positions, so reordering must not
    // let two rows share one even for a moment; threads and tags have no such constraint. An event
    // has both text and turn, or neither for a resolution, and the one at position 0 must have
    // text, so no thread begins with a resolution. The primary key of threadTags leads with
    // threadID, hence the separate index for finding rows by tag.
    migrator.registerMigration(
        QStringLiteral("Create threads"),
        "CREATE TABLE threads (\n"
        "  id TEXT PRIMARY KEY NOT NULL,\n"
        "  title TEXT NOT NULL CHECK (length(trim(title)) > 0),\n"
        "  pace TEXT NOT NULL CHECK (pace IN ('fast', 'normal', 'slow')),\n"
        "  position INTEGER NOT NULL CHECK (position >= 0)\n"
        ") STRICT;\n"
        "CREATE TABLE tags (\n"
        "  id TEXT PRIMARY KEY NOT NULL,\n"
        "  name TEXT NOT NULL UNIQUE CHECK (length(name) > 0),\n"
        "  position INTEGER NOT NULL CHECK (position >= 0)\n"
        ") STRICT;\n"
        "CREATE TABLE threadTags (\n"
        "  threadID TEXT NOT NULL REFERENCES threads(id) ON DELETE CASCADE,\n"
        "  tagID TEXT NOT NULL REFERENCES tags(id) ON DELETE CASCADE,\n"
        "  position INTEGER NOT NULL CHECK (position >= 0),\n"
        "  PRIMARY KEY (threadID, tagID),\n"
        "  UNIQUE (threadID, position)\n"
        ") STRICT;\n"
        "CREATE INDEX threadTags_tagID ON threadTags(tagID);\n"
        "CREATE TABLE places (\n"
        "  id TEXT PRIMARY KEY NOT NULL,\n"
        "  threadID TEXT NOT NULL REFERENCES threads(id) ON DELETE CASCADE,\n"
        "  label TEXT NOT NULL,\n"
        "  notes TEXT CHECK (length(trim(label)) > 0 OR length(trim(coalesce(notes, ''), char(9) || char(10) "
        "|| char(13) || ' ')) > 0),\n"
        "  icon TEXT CHECK (icon IN ('document', 'conversation', 'design', 'code', 'folder', 'checklist', "
        "'meeting')),\n"
        "  addedAt REAL NOT NULL,\n"
        "  position INTEGER NOT NULL CHECK (position >= 0),\n"
        "  UNIQUE (threadID, position)\n"
        ") STRICT;\n"
        "CREATE TABLE events (\n"
        "  id TEXT PRIMARY KEY NOT NULL,\n"
        "  threadID TEXT NOT NULL REFERENCES threads(id) ON DELETE CASCADE,\n"
        "  timestamp REAL NOT NULL,\n"
        "  text TEXT,\n"
        "  turn TEXT CHECK (turn IN ('mine', 'theirs')),\n"
        "  position INTEGER NOT NULL CHECK (position >= 0),\n"
        "  CHECK ((text IS NULL AND turn IS NULL) OR (text IS NOT NULL AND length(trim(text)) > 0 AND turn "
        "IS NOT NULL)),\n"
        "  CHECK (position != 0 OR text IS NOT NULL),\n"
        "  UNIQUE (threadID, position)\n"
        ") STRICT;");
    // SQLite cannot change a CHECK in place, so the table is built anew, filled, and renamed over
    // the old one. No table refers to places, so dropping it takes no other rows along. The check
    // wants a visible label or visible notes: an empty label with notes "x" passes, a blank label
    // with notes of only line breaks fails. The characters are listed because trim alone removes
    // just spaces.
    migrator.registerMigration(
        QStringLiteral("Allow untitled places"),
        "CREATE TABLE updatedPlaces (\n"
        "  id TEXT PRIMARY KEY NOT NULL,\n"
        "  threadID TEXT NOT NULL REFERENCES threads(id) ON DELETE CASCADE,\n"
        "  label TEXT NOT NULL,\n"
        "  notes TEXT,\n"
        "  icon TEXT CHECK (icon IN ('document', 'conversation', 'design', 'code', 'folder', 'checklist', "
        "'meeting')),\n"
        "  addedAt REAL NOT NULL,\n"
        "  position INTEGER NOT NULL CHECK (position >= 0),\n"
        "  CHECK (length(trim(label)) > 0 OR length(trim(coalesce(notes, ''), char(9) || char(10) || "
        "char(13) "
        "|| ' ')) > 0),\n"
        "  UNIQUE (threadID, position)\n"
        ") STRICT;\n"
        "INSERT INTO updatedPlaces SELECT id, threadID, label, notes, icon, addedAt, position FROM places;\n"
        "DROP TABLE places;\n"
        "ALTER TABLE updatedPlaces RENAME TO places;");
    // The old pace values are discarded. A thread may have a deadline date, a deadline time or
    // neither, but not both; existing rows start with neither and so meet the check.
    migrator.registerMigration(QStringLiteral("Replace pace with deadlines"),
                               "ALTER TABLE threads DROP COLUMN pace;\n"
                               "ALTER TABLE threads ADD COLUMN deadlineDate TEXT;\n"
                               "ALTER TABLE threads ADD COLUMN deadlineTime REAL\n"
                               "  CHECK (deadlineDate IS NULL OR deadlineTime IS NULL);");
    // The old title column refuses blank text through its own CHECK, so its values move to a new
    // column that takes over the name. SQLite demands a non-null default when adding a NOT NULL
    // column. The title now stands behind the older columns, so queries should name their columns
    // instead of relying on the order.
    migrator.registerMigration(QStringLiteral("Allow untitled threads"),
                               "ALTER TABLE threads ADD COLUMN optionalTitle TEXT NOT NULL DEFAULT '';\n"
                               "UPDATE threads SET optionalTitle = title;\n"
                               "ALTER TABLE threads DROP COLUMN title;\n"
                               "ALTER TABLE threads RENAME COLUMN optionalTitle TO title;");
    // Null for the events that already exist. The schema does not check the content.
    migrator.registerMigration(QStringLiteral("Attach Places changes to updates"),
                               "ALTER TABLE events ADD COLUMN previousPlaces BLOB");
    migrator.registerMigration(QStringLiteral("Add thread snooze"),
                               "ALTER TABLE threads ADD COLUMN snoozedUntil REAL");
    // There is no foreign key here, unlike on threadID: deleting the target thread leaves the
    // Place and its id as they are, so a reader must expect an id that no thread has.
    migrator.registerMigration(QStringLiteral("Link Places to threads"),
                               "ALTER TABLE places ADD COLUMN targetThreadID TEXT");
    return migrator;
}

} // namespace

std::expected<std::shared_ptr<SqliteConnection>, SqliteError>
ThreadDatabase::open(const std::optional<QString>& filePath) {
    // A database in memory starts empty and so goes through the same steps as a new file.
    auto connection = filePath ? SqliteConnection::openFile(*filePath) : SqliteConnection::openInMemory();
    if (!connection) {
        return connection;
    }
    if (auto migrated = threadMigrator().migrate(**connection); !migrated) {
        return std::unexpected(migrated.error());
    }
    return connection;
}

} // namespace vorla
