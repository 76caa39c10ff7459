/*
 * Carries a signal from its handler to the event loop through a socket pair: the handler writes a
 * byte to one end, a notifier on the other end wakes drain(), and that emits
 * terminationRequested(). The handler finds its end through a global, since it is given no object.
 */
#include "Platform/TerminationSignals.h"

#include "Foundation/LogCategories.h"

#include <QSocketNotifier>
#include <QtGlobal>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vorla {
namespace {

constexpr int handledSignals[] = {SIGTERM, SIGINT};

// The handler may only do what is safe inside a signal: it writes one byte for the event loop to find.
volatile std::sig_atomic_t writeEnd = -1;

void noteSignal(int) {
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent) {
    int ends[2];
    // Non-blocking, so the handler cannot hang on a full buffer and drain() stops once the socket
    // is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
        const QString reason = qt_error_string(errno);
        qCWarning(logs::app).noquote()
            << QStringLiteral("Termination signals are not watched; they end Vorla at once (%1).")
                   .arg(reason);
        return;
    }
    // Set before the handlers are installed, so the first signal already finds a valid descriptor.
    writeEnd = ends[0];
    m_readEnd = ends[1];
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    struct sigaction action {};
    action.sa_handler = &noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : handledSignals) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            const QString reason = qt_error_string(errno);
            qCWarning(logs::app).noquote()
                << QStringLiteral("Signal %1 is not watched; it ends Vorla at once (%2).")
                       .arg(signal)
                       .arg(reason);
        }
    }
}

TerminationSignals::~TerminationSignals() {
    if (m_readEnd < 0) {
        return;
    }
    // The default action returns before the descriptors close, so no later signal writes to a
    // closed one.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : handledSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    ::close(writeEnd);
    writeEnd = -1;
    ::close(m_readEnd);
}

void TerminationSignals::drain() {
    // Signals that arrive together give one request: SIGTERM and SIGINT may leave two bytes,
    // drained in one go.
    char bytes[16];
    while (::read(m_readEnd, bytes, sizeof bytes) > 0) {
    }
    Q_EMIT terminationRequested();
}

} // namespace vorla
