#include "Platform/HotKeyRepeatFilter.h"

namespace vorla {
namespace {

// No desktop sets an autorepeat delay this short; X starts repeating after 660 ms unless told otherwise.
constexpr std::uint32_t shortestRepeatDelay = 100;
// A press of a key still held that comes later than this means its release was lost: it counts again.
constexpr std::uint32_t repeatWindow = 1000;

} // namespace

bool HotKeyRepeatFilter::press(std::uint8_t key, std::uint32_t time) {
    if (m_key == key) {
        const bool heldOn = !m_released && time - m_lastTime < repeatWindow;
        const bool repeatedPair =
            m_released && time == m_lastTime && (m_repeating || time - m_pressTime >= shortestRepeatDelay);
        if (heldOn || repeatedPair) {
            m_released = false;
            m_repeating = true;
            m_lastTime = time;
            return false;
        }
    }
    m_key = key;
    m_released = false;
    m_repeating = false;
    m_pressTime = time;
    m_lastTime = time;
    return true;
}

void HotKeyRepeatFilter::release(std::uint8_t key, std::uint32_t time) {
    if (m_key == key) {
        m_released = true;
        m_lastTime = time;
    }
}

} // namespace vorla
