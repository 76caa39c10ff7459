#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vorla {

// What a step of a key router does with a key it applies to.
enum class KeyVerdict {
    // The key was handled (or deliberately swallowed): no control sees it.
    consume,
    // The key goes on to the focused control as if no router existed.
    passOn,
    // The step turned out not to apply after all; the next step is tested.
    next,
};

// Which step decided about a key, and how.
struct KeyDecision {
    bool consumed = false;
    std::string_view step;

    friend bool operator==(const KeyDecision&, const KeyDecision&) = default;
};

// One step of a router: when the guard holds, the action runs and its verdict decides unless it is `next`.
template <typename Context> struct KeyStep {
    std::string_view name;
    bool (*applies)(const Context&);
    KeyVerdict (*action)(Context&);
};

// Tests the steps in order; the first verdict other than `next` decides. None when no step decided.
template <typename Context>
std::optional<KeyDecision> decideKey(std::span<const KeyStep<Context>> steps, Context& context) {
    for (const KeyStep<Context>& step : steps) {
        if (!step.applies(context)) {
            continue;
        }
        if (const KeyVerdict verdict = step.action(context); verdict != KeyVerdict::next) {
            return KeyDecision{verdict == KeyVerdict::consume, step.name};
        }
    }
    return std::nullopt;
}

} // namespace vorla
