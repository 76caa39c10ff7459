#pragma once

#include "Platform/AnsweringSocket.h"

#include <QJsonObject>
#include <memory>

namespace vorla {

class OverlayController;

// What the overlay shows, told to the launch tests, which drive the real program from outside and must wait
// for what it shows rather than for time. Each connection to the socket that VORLA_TEST_STATE_SOCKET names
// receives one line of JSON and is closed: the window's name (the screen or tool on show, as a screen reader
// names it), whether the overlay has the keyboard, the name and text of the control that holds it, the
// question an alert asks, whether the actions palette is up, the listed threads and the selected one,
// whether anything still moves, and how many toggles of the overlay came and whether one still waits for the
// window system. Without the variable nothing listens: a user's run never does.
class OverlayStateProbe final {
public:
    // None unless the environment names a socket.
    static std::unique_ptr<OverlayStateProbe> listenIfAsked(OverlayController& overlay);

    OverlayStateProbe(OverlayController& overlay, const QString& socket);

    QJsonObject state() const;

private:
    const OverlayController& m_overlay;
    int m_toggles = 0;
    AnsweringSocket m_socket;
};

} // namespace vorla
