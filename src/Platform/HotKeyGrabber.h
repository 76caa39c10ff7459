#pragma once

#include "Foundation/KeyCodes.h"

#include <QObject>
#include <expected>

namespace vorla {

// Names a grab that is held, for releasing it.
enum class HotKeyGrab : int {};
// A grab now held, or the X11 error code that refused it.
using HotKeyGrabResult = std::expected<HotKeyGrab, int>;

// The desktop's global key grabs: a key combination that reaches Vorla whichever application has the
// keyboard. Keys and modifiers come as the stored shortcut keeps them: virtual key codes and the four
// modifiers. Main thread only.
class HotKeyGrabber : public QObject {
    Q_OBJECT

public:
    // The status of a grab that another client already holds.
    static constexpr int alreadyInUse = 10;
    // The status of a handler that cannot be installed because the app has no X11 connection.
    static constexpr int noX11Connection = -1;

    using QObject::QObject;

    // Starts reporting presses of grabbed combinations; fails with a status.
    [[nodiscard]] virtual std::expected<void, int> installHandler() = 0;
    virtual void removeHandler() = 0;

    // Grabs the combination for the whole desktop. Fails with the X11 error code (alreadyInUse when
    // another client holds it) and then holds nothing of it.
    [[nodiscard]] virtual HotKeyGrabResult grab(quint32 keyCode, KeyModifiers modifiers) = 0;
    // Releases a grab that grab() returned.
    virtual void release(HotKeyGrab grab) = 0;

Q_SIGNALS:
    // A grabbed combination went down (held keys repeating are not presses), at this server time.
    void pressed(quint32 time);
};

} // namespace vorla
