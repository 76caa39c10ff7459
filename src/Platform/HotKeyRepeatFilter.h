#pragma once

#include <cstdint>
#include <optional>

namespace vorla {

// Tells the presses of a grabbed key that the user made from those the X server's autorepeat adds while
// the key is held. Without detectable autorepeat a held key sends a release and a press with one time
// stamp, first after the autorepeat delay and then at its rate; with it, presses alone. Presses sent as
// fast as a program can send them share time stamps too, but come before any autorepeat delay has passed.
class HotKeyRepeatFilter {
public:
    // Whether this press is one the user made; times are the X server's, in milliseconds.
    bool press(std::uint8_t key, std::uint32_t time);
    void release(std::uint8_t key, std::uint32_t time);
    void reset() { *this = {}; }

private:
    std::optional<std::uint8_t> m_key;
    bool m_released = false;
    bool m_repeating = false;
    std::uint32_t m_pressTime = 0;
    std::uint32_t m_lastTime = 0;
};

} // namespace vorla
