#pragma once

#include "Platform/DesktopWindows.h"

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace vorla {

// The desktop's windows as the EWMH properties of an X11 window manager tell them. Without an X11
// connection (the offscreen platform) it knows no active window and activates through Qt alone.
class X11DesktopWindows final : public DesktopWindows, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11DesktopWindows(QObject* parent = nullptr);
    ~X11DesktopWindows() override;

    std::optional<QRect> activeWindowFrame() const override;
    void activate(QWindow& window, std::optional<quint32> userTime) override;
    bool isOnScreen(const QWindow& window) const override;
    void keepOutOfTaskbar(QWindow& window) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    std::optional<std::uint32_t> cardinal(std::uint32_t window, std::uint32_t property,
                                          std::uint32_t type) const;
    std::uint32_t activeWindow() const;
    bool hasWindowManager() const;
    bool isOwnWindow(std::uint32_t window) const;

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_activeWindowAtom = 0;
    std::uint32_t m_pidAtom = 0;
    std::uint32_t m_windowManagerCheckAtom = 0;
    std::uint32_t m_userTimeAtom = 0;
    std::uint32_t m_userTimeWindowAtom = 0;
    std::uint32_t m_stateAtom = 0;
    std::uint32_t m_skipTaskbarAtom = 0;
    std::uint32_t m_skipPagerAtom = 0;
};

} // namespace vorla
