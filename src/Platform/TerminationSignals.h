#pragma once

#include <QObject>

class QSocketNotifier;

namespace vorla {

// Turns the signals by which the desktop or a terminal asks a process to stop (SIGTERM at the end of a
// session, SIGINT from Ctrl+C) into a request to quit the event loop, so that Vorla stops as it does when
// quit from its menu instead of being cut off. One per process, for as long as the application runs.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested();

private:
    void drain();

    int m_readEnd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vorla
