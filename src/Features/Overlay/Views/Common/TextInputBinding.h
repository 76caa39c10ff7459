#pragma once

#include "Features/Overlay/Session/OverlayTextInput.h"

#include <QObject>
#include <functional>

namespace vorla {

// A two-way binding to an OverlayTextInput that an observable object keeps: how to read it, how to write
// an edit back, and how to hear that it changed. The text controls hold no text state of their own beyond
// the native widget's; the owner of the value decides.
struct TextInputBinding {
    std::function<OverlayTextInput()> get;
    std::function<void(const OverlayTextInput&)> set;
    // Calls the function on every change of the value for as long as the context object lives.
    std::function<void(QObject* context, std::function<void()> changed)> observe;

    template <typename Owner>
    static TextInputBinding of(const Owner& owner, const OverlayTextInput& (Owner::*getter)() const,
                               std::function<void(const OverlayTextInput&)> set, void (Owner::*changed)()) {
        return {[&owner, getter] { return (owner.*getter)(); }, std::move(set),
                [&owner, changed](QObject* context, std::function<void()> handler) {
                    QObject::connect(&owner, changed, context, std::move(handler));
                }};
    }
};

} // namespace vorla
