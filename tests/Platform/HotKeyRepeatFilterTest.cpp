#include "Platform/HotKeyRepeatFilter.h"

#include <gtest/gtest.h>
#include <vector>

namespace vorla {
namespace {

struct KeyEvent {
    bool press;
    std::uint32_t time;
    std::uint8_t key = 65;
};

// How many of the presses count as the user's.
int userPresses(const std::vector<KeyEvent>& events) {
    HotKeyRepeatFilter filter;
    int counted = 0;
    for (const KeyEvent& event : events) {
        if (event.press) {
            counted += filter.press(event.key, event.time) ? 1 : 0;
        } else {
            filter.release(event.key, event.time);
        }
    }
    return counted;
}

// A key held from `time` on, as the X server repeats it without detectable autorepeat: after the delay, a
// release and a press with one time stamp at every step of the rate, then the real release.
std::vector<KeyEvent> held(std::uint32_t time, int repeats) {
    std::vector<KeyEvent> events{{true, time}};
    for (int step = 0; step < repeats; ++step) {
        const std::uint32_t at = time + 660 + 40 * step;
        events.insert(events.end(), {{false, at}, {true, at}});
    }
    events.push_back({false, time + 660 + 40 * repeats + 15});
    return events;
}

TEST(HotKeyRepeatFilterTest, CountsEachPressTheUserMadeAndNoneTheServerRepeated) {
    std::vector<KeyEvent> quick;
    for (int press = 0; press < 50; ++press) {
        // As fast as a program sends them: press and release in one millisecond, the next press too.
        quick.insert(quick.end(), {{true, 5000U + press / 4}, {false, 5000U + press / 4}});
    }
    std::vector<KeyEvent> heldTwice = held(1000, 20);
    const std::vector<KeyEvent> again = held(3000, 5);
    heldTwice.insert(heldTwice.end(), again.begin(), again.end());
    const struct {
        const char* name;
        std::vector<KeyEvent> events;
        int presses;
    } cases[] = {
        {"presses at a human pace", {{true, 100}, {false, 180}, {true, 400}, {false, 470}}, 2},
        {"fifty presses sent at once", quick, 50},
        {"a key held through twenty repeats", held(1000, 20), 1},
        {"a key held twice", heldTwice, 2},
        {"repeats as presses alone (detectable autorepeat)",
         {{true, 100}, {true, 760}, {true, 800}, {false, 820}},
         1},
        {"a press long after a lost release", {{true, 100}, {true, 5000}}, 2},
        {"two keys", {{true, 100, 65}, {false, 100, 65}, {true, 100, 66}, {false, 100, 66}}, 2},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(userPresses(test.events), test.presses) << test.name;
    }
}

} // namespace
} // namespace vorla
