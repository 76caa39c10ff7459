#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace vorla {

class FocusedTextControl;
struct OverlayKeyEvent;

// Offers every key pressed in one window to a handler before the focused control sees it: the handler
// answers true to swallow the key and false to let it through as usual. Keys of other windows, and keys
// while the window is not the active one, pass untouched. No shortcut of the application fires while the
// window has the keyboard, so the handler sees every key first. Each key is offered once what the keys
// before it set in motion is done, so that it reaches the control they gave the keyboard to.
class OverlayKeyboard : public QObject {
    Q_OBJECT

public:
    // The focused text field or editor, when one has the keyboard.
    using Handler = std::function<bool(const OverlayKeyEvent&, FocusedTextControl*)>;

    // Lives as long as the window it watches.
    OverlayKeyboard(QWidget* window, Handler handler);

    // Takes effect with the next key.
    void setHandler(Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The widget the key is delivered to first, in the watched window while it is active.
    bool isFirstReceiver(const QObject* watched) const;
    // Hands the key to the control that has the keyboard once earlier keys have taken effect.
    bool deliverKey(QObject* receiver, QEvent* event);
    bool handleKey(QWidget* receiver, const QEvent* event);
    // Whether the press only repeats a key held down: X11 repeats a held key as a release and a press of
    // the same moment, which the window system does not always recognise as a repeat when it is busy.
    bool repeatsHeldKey(const QKeyEvent& press) const;

    struct Release {
        int key = 0;
        quint64 timestamp = 0;
    };

    QPointer<QWidget> m_window;
    Handler m_handler;
    // The control whose input method holds uncommitted text.
    QPointer<QWidget> m_composing;
    Release m_lastRelease;
};

} // namespace vorla
