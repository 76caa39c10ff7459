#pragma once

#include "Platform/HotKeyGrabber.h"
#include "Platform/HotKeyRepeatFilter.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <cstdint>
#include <optional>

struct xcb_connection_t;
struct _XCBKeySymbols;

namespace vorla {

// Global key grabs on the X11 root window through the app's own xcb connection. Each combination is
// grabbed four times, plain and with Caps Lock, Num Lock or both, so those locks never hide a press.
class X11HotKeyGrabber final : public HotKeyGrabber, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11HotKeyGrabber(QObject* parent = nullptr);
    ~X11HotKeyGrabber() override;

    [[nodiscard]] std::expected<void, int> installHandler() override;
    void removeHandler() override;
    [[nodiscard]] HotKeyGrabResult grab(quint32 keyCode, KeyModifiers modifiers) override;
    void release(HotKeyGrab grab) override;

private:
    struct Grab {
        HotKeyGrab id;
        QList<std::uint8_t> keyCodes;
        std::uint16_t modifiers;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool matches(std::uint8_t keyCode, std::uint16_t state) const;
    void ungrab(const Grab& grab);
    std::uint16_t lockModifiers() const;

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    _XCBKeySymbols* m_symbols = nullptr;
    bool m_handlerInstalled = false;
    QList<Grab> m_grabs;
    int m_nextGrab = 1;
    // A held key repeats as further presses; only the first counts.
    HotKeyRepeatFilter m_repeats;
};

} // namespace vorla
