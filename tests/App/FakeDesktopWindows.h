#pragma once

#include "Platform/DesktopWindows.h"

#include <QList>
#include <QWindow>

namespace vorla {

// A desktop without a window manager of its own: the test says which window is active and whether the
// panel is still on screen, and reads which activations were asked for.
class FakeDesktopWindows final : public DesktopWindows {
public:
    struct Activation {
        QWindow* window;
        std::optional<quint32> userTime;
    };

    std::optional<QRect> activeWindowFrame() const override { return activeFrame; }

    void activate(QWindow& window, std::optional<quint32> userTime) override {
        activations << Activation{&window, userTime};
        window.requestActivate();
    }

    bool isOnScreen(const QWindow& window) const override {
        return window.isVisible() && !hiddenByWindowManager;
    }

    void keepOutOfTaskbar(QWindow&) override {}

    std::optional<QRect> activeFrame;
    bool hiddenByWindowManager = false;
    QList<Activation> activations;
};

} // namespace vorla
