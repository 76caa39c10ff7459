#pragma once

#include <QObject>
#include <QRect>
#include <optional>

class QWindow;

namespace vorla {

// What the overlay needs to know of and ask from the desktop's other windows. Main thread only.
class DesktopWindows : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The frame of the window the user works in (the desktop's active window), in desktop coordinates;
    // none when no window is active or the desktop does not say.
    virtual std::optional<QRect> activeWindowFrame() const = 0;

    // Asks for the shown window to become active with the keyboard, on behalf of the user input that
    // happened at `userTime` (a server time), so that focus-stealing prevention lets it through. Without a
    // time, the time of the last input the app itself received is used.
    virtual void activate(QWindow& window, std::optional<quint32> userTime) = 0;

    // Whether the window is mapped and viewable: a window manager may hide a window by itself.
    virtual bool isOnScreen(const QWindow& window) const = 0;

    // Keeps a window that is about to be shown out of the task bar and the pager, as a floating panel is.
    // Asked before every show: a window manager forgets it whenever the window is hidden.
    virtual void keepOutOfTaskbar(QWindow& window) = 0;

Q_SIGNALS:
    // The desktop's active window became a window of another process.
    void otherApplicationActivated();
};

} // namespace vorla
