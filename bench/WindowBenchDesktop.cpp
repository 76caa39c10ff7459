/*
 * Brings up a private desktop out of child processes and runs the app inside it.
 * BenchDesktop::start works in a fixed order because later steps need earlier results: the display
 * number the X server prints, the connection to that display, the bus address, then the window
 * manager. BenchVorla::start reads display and bus address from that desktop, so the desktop has
 * to be up first. Failures come back as false or an empty optional, and the desktop and app starts
 * also say on standard error what went wrong.
 */
#include "WindowBenchDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

namespace vorla::bench {

namespace {

using namespace std::chrono_literals;

// A start at 100,000 threads on a busy machine takes minutes.
constexpr int startPatienceMilliseconds = 600'000;

void complain(const QString& problem) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(problem));
}

// The first line a program prints on its standard output, once it comes.
QByteArray firstLine(QProcess& process) {
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    // Ends at the first newline, when the process is gone or when the patience runs out; waiting
    // in slices of 100 ms keeps the last two conditions checked.
    while (!output.contains('\n') && waited.elapsed() < startPatienceMilliseconds &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    // Without a newline indexOf gives -1 and left returns an empty array, so a half-printed line
    // counts as no answer and callers need to test only for emptiness.
    return output.left(output.indexOf('\n')).trimmed();
}

// The processor time a process has used, in clock ticks.
std::optional<qint64> processorTicks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray line = stat.readAll();
    // The command's name may hold spaces; the fields after it do not. utime and stime are the 14th and 15th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // The list begins at the third field, the process state, so index 11 is field 14 and index 12
    // is field 15.
    return fields.size() > 12 ? std::optional(fields[11].toLongLong() + fields[12].toLongLong())
                              : std::nullopt;
}

} // namespace

bool BenchProgram::start(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment, const QString& log) {
    m_process.setProcessEnvironment(environment);
    // Only standard error goes to the log; standard output stays piped, as firstLine reads it.
    m_process.setStandardErrorFile(log);
    // Runs in the child between fork and exec. The kernel then sends it SIGTERM when the thread
    // that started it ends, so a bench that crashes without calling stop leaves no server or app
    // behind.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(program, arguments);
    // True means only that the program was launched, not that it is ready; callers wait for a sign
    // of readiness of their own.
    return m_process.waitForStarted(startPatienceMilliseconds);
}

void BenchProgram::stop() {
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    m_process.terminate();
    // Ten seconds to exit in good order, then a kill; the second wait reaps the process before a
    // restart can reuse the QProcess.
    if (!m_process.waitForFinished(10'000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool BenchDesktop::start() {
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    // The server picks a free display itself and names it once it accepts clients.
    if (!m_server.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")},
                        system, m_folder.filePath(QStringLiteral("xvfb.log")))) {
        complain(QStringLiteral("Xvfb does not start (scripts/install-deps.sh installs it)."));
        return false;
    }
    // The 1 after -displayfd is standard output, which is where the number arrives.
    const QByteArray number = firstLine(m_server.process());
    if (number.isEmpty()) {
        complain(QStringLiteral("The X server did not start; see %1.")
                     .arg(m_folder.filePath(QStringLiteral("xvfb.log"))));
        return false;
    }
    m_display = ':' + number;
    m_x11 = std::make_unique<WindowBenchX11>(m_display);
    if (!m_x11->isConnected()) {
        complain(QStringLiteral("The X server has no XTEST or DAMAGE extension."));
        return false;
    }

    // The address is read inside the condition, so firstLine runs only once the daemon has been
    // launched, and an empty address fails like a failed launch.
    if (!m_bus.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")},
            system, m_folder.filePath(QStringLiteral("bus.log"))) ||
        (m_busAddress = QString::fromUtf8(firstLine(m_bus.process()))).isEmpty()) {
        complain(QStringLiteral("No session bus starts (dbus-daemon)."));
        return false;
    }

    QProcessEnvironment desktop = system;
    desktop.insert(QStringLiteral("DISPLAY"), QString::fromUtf8(m_display));
    // The launch returns before openbox has taken over the display, hence the polling of
    // isManaged.
    if (!m_windowManager.start(QStringLiteral("openbox"),
                               {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"),
                                QStringLiteral(VORLA_OPENBOX_CONFIG)},
                               desktop, m_folder.filePath(QStringLiteral("openbox.log"))) ||
        !m_x11->waitUntil([this] { return m_x11->isManaged(); },
                          std::chrono::milliseconds(startPatienceMilliseconds))) {
        complain(QStringLiteral("openbox does not start (scripts/install-deps.sh installs it)."));
        return false;
    }
    // The pointer rests in a corner, off the overlay.
    m_x11->movePointerTo(0, 0);
    return true;
}

BenchVorla::BenchVorla(BenchDesktop& desktop, const QString& executable, const QString& database)
    : m_desktop(desktop)
    , m_executable(executable) {
    const QString dataFolder = m_home.filePath(QStringLiteral(".local/share/app.vorla.Vorla"));
    QDir().mkpath(dataFolder);
    // The app works on a copy, so the seeded file stays as it was. Later starts reuse this home
    // and whatever the app has stored there.
    QFile::copy(database, dataFolder + QStringLiteral("/threads.sqlite"));
    QDir().mkpath(m_home.filePath(QStringLiteral("run")));
    // The XDG rules want the runtime folder open to its owner alone, and Qt checks for it.
    QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool BenchVorla::start() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inherited values could send the app to another platform plugin or hand it the credentials of
    // the user's own display.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("XAUTHORITY"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromUtf8(m_desktop.display()));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_desktop.busAddress());
    environment.insert(QStringLiteral("HOME"), m_home.path());
    // Set one by one because inherited XDG variables would take precedence over HOME and lead the
    // app to the user's real files.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("VORLA_TEST_STATE_SOCKET"),
                       m_home.filePath(QStringLiteral("run/state")));
    const QString log = m_home.filePath(QStringLiteral("vorla.log"));
    // A restart logs to the same path, and the wait below must see only this run's line.
    QFile::remove(log);
    QElapsedTimer waited;
    waited.start();
    if (!m_program.start(m_executable, {}, environment, log)) {
        complain(QStringLiteral("%1 does not start.").arg(m_executable));
        return false;
    }
    // Without a tray, the app's last word at start names its hot key.
    QFile said(log);
    while (!(said.open(QIODevice::ReadOnly) && said.readAll().contains("to open Vorla."))) {
        // Closed so that the next round opens the log again and reads it from its beginning; until
        // the file exists, open simply fails and the loop goes on.
        said.close();
        if (waited.elapsed() > startPatienceMilliseconds ||
            m_program.process().state() != QProcess::Running) {
            complain(QStringLiteral("Vorla never said its hot key opens it; see %1.").arg(log));
            return false;
        }
        QThread::msleep(20);
    }
    // Taken before the wait for idleness, whose three seconds or more would otherwise count as
    // start time. The 20 ms sleep above bounds how finely it is measured.
    m_startMilliseconds = double(waited.nsecsElapsed()) / 1e6;
    return waitUntilIdle();
}

std::optional<double> BenchVorla::residentMegabytes() {
    QFile status(QStringLiteral("/proc/%1/status").arg(m_program.process().processId()));
    if (!status.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            // "VmRSS:   204800 kB" leaves "204800" after the trim and split, which gives 200 MB.
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return std::nullopt;
}

// Nothing left to do: a tenth of a second of processor time at most in each of three seconds in a row, as
// the app prepares what it can a moment after its start.
bool BenchVorla::waitUntilIdle() {
    const qint64 pid = m_program.process().processId();
    QElapsedTimer waited;
    waited.start();
    std::optional<qint64> before = processorTicks(pid);
    int quietSeconds = 0;
    while (waited.elapsed() < startPatienceMilliseconds) {
        QThread::msleep(1000);
        const std::optional<qint64> after = processorTicks(pid);
        // No ticks means the process has ended, so waiting longer is pointless.
        if (!before || !after) {
            break;
        }
        // One busy second starts the count over: 12, 4, 3 and 9 ticks give 0, 1, 2 and 3, so the
        // wait ends after the fourth second.
        quietSeconds = *after - *before <= 10 ? quietSeconds + 1 : 0;
        if (quietSeconds == 3) {
            return true;
        }
        before = after;
    }
    complain(QStringLiteral("Vorla never came to rest after its start."));
    return false;
}

// Each call opens a new connection, sends nothing and reads up to the closing newline. The path
// has to match the one start passes in VORLA_TEST_STATE_SOCKET.
std::optional<QJsonObject> BenchVorla::state() {
    QLocalSocket socket;
    socket.connectToServer(m_home.filePath(QStringLiteral("run/state")));
    if (!socket.waitForConnected(startPatienceMilliseconds)) {
        return std::nullopt;
    }
    QByteArray answer;
    while (!answer.endsWith('\n') && socket.waitForReadyRead(startPatienceMilliseconds)) {
        answer += socket.readAll();
    }
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    // An answer that is empty or cut short does not parse to an object and comes back as nullopt.
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

} // namespace vorla::bench
