#pragma once

#include "WindowBenchX11.h"

#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace vorla::bench {

// A program the bench starts and ends: SIGTERM, then SIGKILL; the kernel ends it should the bench die first.
class BenchProgram {
public:
    BenchProgram() = default;
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;
    ~BenchProgram() { stop(); }

    // Its error output goes to `log`; its standard output stays readable.
    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
               const QString& log);
    void stop();
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

// A user's desktop in miniature, the bench's own: an X server, openbox as the window manager and a private
// session bus, with the bench's X11 client on the display.
class BenchDesktop {
public:
    // False, with the reason on standard error, when a part does not start.
    bool start();

    const QTemporaryDir& folder() const { return m_folder; }
    const QByteArray& display() const { return m_display; }
    const QString& busAddress() const { return m_busAddress; }
    WindowBenchX11& x11() { return *m_x11; }

private:
    QTemporaryDir m_folder;
    BenchProgram m_server;
    BenchProgram m_bus;
    BenchProgram m_windowManager;
    QByteArray m_display;
    QString m_busAddress;
    std::unique_ptr<WindowBenchX11> m_x11;
};

// The built app as a user starts it on the desktop, with a home of its own that holds a copy of a seeded
// database; it tells its overlay's state on a socket the launch tests use as well.
class BenchVorla {
public:
    BenchVorla(BenchDesktop& desktop, const QString& executable, const QString& database);

    // Starts it and waits until it says its hot key opens it, and then until it has nothing left to do;
    // false, with the reason on standard error, when it does not come.
    bool start();
    void stop() { m_program.stop(); }
    // From the last start to the app's word that its hot key opens it.
    double startMilliseconds() const { return m_startMilliseconds; }
    // Its resident memory now; none once it has gone.
    std::optional<double> residentMegabytes();
    // The overlay as the app tells it now.
    std::optional<QJsonObject> state();

private:
    bool waitUntilIdle();

    BenchDesktop& m_desktop;
    QString m_executable;
    QTemporaryDir m_home;
    BenchProgram m_program;
    double m_startMilliseconds = 0;
};

} // namespace vorla::bench
