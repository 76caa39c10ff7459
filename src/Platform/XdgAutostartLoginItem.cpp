/*
 * Keeps the program's start at sign-in as one small desktop entry file, and reads that file back
 * to tell whether the start is in force. Registering builds the text from the stored folder,
 * application id and executable path, then puts it in place as a whole. The status is parsed from
 * whatever is on disk at that moment, and nothing about the registration is cached in memory. Exec
 * gets two layers of escaping on the way out; reading undoes only the string layer, which is
 * enough for the keys the status looks at.
 */
#include "Platform/XdgAutostartLoginItem.h"

#include "Foundation/LogCategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace vorla {
namespace {

// A value of the desktop entry's string type: backslash and the control characters it names are escaped.
QString escapedString(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Undoes escapedString and also accepts \s for a space. An unknown escape loses its backslash and
// keeps the character, while a lone backslash at the end stays as it is.
QString unescapedString(const QString& value) {
    QString plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            plain += value[i];
            continue;
        }
        // Stepping over the escaped character keeps the second of two backslashes from starting a
        // new escape: the four characters \\nb give \nb, not a line break.
        const QChar next = value[++i];
        plain += next == u's'   ? QChar(u' ')
                 : next == u'n' ? QChar(u'\n')
                 : next == u't' ? QChar(u'\t')
                 : next == u'r' ? QChar(u'\r')
                                : next;
    }
    return plain;
}

// The program as one quoted argument of Exec: inside the quotes ", `, $ and \ are escaped, % is doubled
// (a field code otherwise), and the string escaping applies on top.
QString execArgument(const QString& program) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        // For /opt/a$b this step gives "/opt/a\$b", and the string escaping at the end makes it
        // "/opt/a\\$b". A backslash in the path ends up as four.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        }
        quoted += c == u'%' ? QStringLiteral("%%") : QString(c);
    }
    return escapedString(quoted + u'"');
}

// Only the exact lowercase word counts; a missing key gives an empty string and so reads as false.
bool isTrue(const QString& value) {
    return value == u"true";
}

// The keys of the [Desktop Entry] group, their values unescaped; none when the file has no such group.
std::optional<QHash<QString, QString>> desktopEntry(const QByteArray& contents) {
    std::optional<QHash<QString, QString>> entry;
    bool inEntry = false;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]";
            // A repeated [Desktop Entry] group adds to the same map instead of starting over.
            if (inEntry && !entry) {
                entry.emplace();
            }
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // An index of 0 means an empty key, -1 a line without an equals sign. inEntry turns true
        // only once the map exists, so the insert below has one to write to.
        if (!inEntry || line.startsWith(u'#') || equals <= 0) {
            continue;
        }
        // Trimming comes before unescaping, so a space written as \s at either end survives. For a
        // key given twice the later value wins.
        entry->insert(line.left(equals).trimmed(), unescapedString(line.mid(equals + 1).trimmed()));
    }
    return entry;
}

// Directories usually carry the execute bit too, hence the check for a regular file.
bool isExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

// Needs an existing QCoreApplication, since the executable path comes from it.
XdgAutostartLoginItem::Entry XdgAutostartLoginItem::standardEntry() {
    return {
        .folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                      .filePath(QStringLiteral("autostart")),
        .applicationId = QStringLiteral(VORLA_APPLICATION_ID),
        .executable = QCoreApplication::applicationFilePath(),
    };
}

XdgAutostartLoginItem::XdgAutostartLoginItem(Entry entry)
    : m_entry(std::move(entry)) {}

QString XdgAutostartLoginItem::filePath() const {
    return QDir(m_entry.folder).filePath(m_entry.applicationId + QStringLiteral(".desktop"));
}

std::optional<QByteArray> XdgAutostartLoginItem::contents() const {
    // A line break or another control character cannot be named in Exec, whatever the quoting.
    if (m_entry.executable.isEmpty() || std::ranges::any_of(m_entry.executable, [](QChar c) {
            return c.category() == QChar::Other_Control;
        })) {
        return std::nullopt;
    }
    // All three values go in with a single arg call, which fills the places in one pass. With
    // chained calls, a path containing %2 would itself be taken for a place to fill.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Vorla\n"
                                        "Exec=%1\n"
                                        "TryExec=%2\n"
                                        "Icon=%3\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(execArgument(m_entry.executable), escapedString(m_entry.executable),
                                  escapedString(m_entry.applicationId));
    return text.toUtf8();
}

LoginItemStatus XdgAutostartLoginItem::status() const {
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return LoginItemStatus::notRegistered;
    }
    const std::optional<QHash<QString, QString>> entry = desktopEntry(file.readAll());
    // A hidden entry is one the desktop treats as deleted.
    if (!entry || isTrue(entry->value(QStringLiteral("Hidden")))) {
        return LoginItemStatus::notRegistered;
    }
    // Only an explicit false counts as switched off; without this key the entry goes on to the
    // next check. Coming first, this also decides for an entry whose program is gone as well.
    if (entry->value(QStringLiteral("X-GNOME-Autostart-enabled")) == u"false") {
        return LoginItemStatus::requiresApproval;
    }
    const QString program = entry->value(QStringLiteral("TryExec"));
    if (!program.isEmpty() && !isExecutableFile(program)) {
        return LoginItemStatus::notFound;
    }
    return LoginItemStatus::enabled;
}

std::expected<void, QString> XdgAutostartLoginItem::registerItem() {
    auto written = writeEntry();
    if (!written) {
        qCWarning(logs::autostart).noquote()
            << QStringLiteral("The startup entry %1 was not written: %2").arg(filePath(), written.error());
    }
    return written;
}

std::expected<void, QString> XdgAutostartLoginItem::writeEntry() const {
    const std::optional<QByteArray> text = contents();
    if (!text) {
        return std::unexpected(QStringLiteral("Vorla's location cannot be named in a startup entry."));
    }
    if (!QDir().mkpath(m_entry.folder)) {
        return std::unexpected(QStringLiteral("The folder %1 could not be created.").arg(m_entry.folder));
    }
    QSaveFile file(filePath());
    // The bytes go to a temporary file that commit renames over the entry, so a failure at any of
    // these steps leaves an earlier entry as it was. The size comparison catches a short write.
    if (!file.open(QIODevice::WriteOnly) || file.write(*text) != text->size() || !file.commit()) {
        return std::unexpected(file.errorString());
    }
    return {};
}

std::expected<void, QString> XdgAutostartLoginItem::unregisterItem() {
    QFile file(filePath());
    // An entry that is already gone counts as removed, so a second call succeeds too.
    if (!file.exists() || file.remove()) {
        return {};
    }
    qCWarning(logs::autostart).noquote()
        << QStringLiteral("The startup entry %1 was not removed: %2").arg(filePath(), file.errorString());
    return std::unexpected(file.errorString());
}

bool XdgAutostartLoginItem::canOpenSettings() const {
    return m_settings.isAvailable();
}

void XdgAutostartLoginItem::openSettings() {
    m_settings.open();
}

} // namespace vorla
