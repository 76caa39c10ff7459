#pragma once

#include <QByteArray>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace vorla::bench {

using Clock = std::chrono::steady_clock;

// The bench's own client of the X display the app runs on: its hands on the keyboard (XTEST, as a real
// key reaches the server), its eyes on the overlay's window (every DAMAGE report of it, timed as it comes
// in) and the owner of the clipboard the overlay pastes from.
class WindowBenchX11 {
public:
    explicit WindowBenchX11(const QByteArray& display);
    ~WindowBenchX11();
    WindowBenchX11(const WindowBenchX11&) = delete;
    WindowBenchX11& operator=(const WindowBenchX11&) = delete;

    bool isConnected() const { return m_connection != nullptr; }

    // Presses the keys in order, each keysym held until the last, and releases them; the moment the last
    // key's press went to the server.
    Clock::time_point press(const std::vector<xcb_keysym_t>& keysyms);
    // Keeps the pointer off the overlay, where it would highlight the row below it.
    void movePointerTo(int x, int y);
    // Owns the clipboard with this text until the bench ends.
    void offerClipboard(const QByteArray& text);

    // A window manager runs on the display.
    bool isManaged();
    // The overlay's window is on screen / has the X server's keyboard focus.
    bool overlayShown();
    bool overlayHasKeyboard();

    // Answers the display's requests until `done` holds, at most `cap`; whether it came.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds cap);
    // Answers the display's requests until the overlay's window has gone `quiet` without a repaint, at most
    // `cap`; the moment of its last repaint after `since`, none when it did not repaint.
    std::optional<Clock::time_point> lastOverlayRepaint(Clock::time_point since,
                                                        std::chrono::milliseconds quiet,
                                                        std::chrono::milliseconds cap);

private:
    void handleEvents(std::chrono::milliseconds wait);
    void handle(const xcb_generic_event_t& event, Clock::time_point arrived);
    void watch(xcb_window_t window);
    bool isOverlay(xcb_window_t window);
    std::optional<xcb_window_t> overlayWindow();
    void answerClipboardRequest(const xcb_selection_request_event_t& request);
    xcb_atom_t atom(const char* name);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_key_symbols_t* m_keySymbols = nullptr;
    uint8_t m_damageEvent = 0;
    // The windows whose repaints are reported, and whether each is titled as the overlay's, once known.
    std::map<xcb_window_t, std::optional<bool>> m_watched;
    std::optional<Clock::time_point> m_lastOverlayRepaint;
    xcb_window_t m_clipboardOwner = XCB_WINDOW_NONE;
    QByteArray m_clipboardText;
};

} // namespace vorla::bench
