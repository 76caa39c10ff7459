#pragma once

#include "Platform/HotKeyGrabber.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace vorla {

// Grabs that live in memory. Combinations in `heldElsewhere` belong to another client; every call is
// written to `calls` in order, so a test sees which grab came first.
class FakeHotKeyGrabber final : public HotKeyGrabber {
public:
    std::expected<void, int> installHandler() override {
        calls << QStringLiteral("install");
        if (handlerFailure) {
            return std::unexpected(*handlerFailure);
        }
        handler = true;
        return {};
    }

    void removeHandler() override {
        calls << QStringLiteral("remove");
        handler = false;
    }

    HotKeyGrabResult grab(quint32 keyCode, KeyModifiers modifiers) override {
        calls << QStringLiteral("grab %1/%2").arg(keyCode).arg(modifiers.toInt());
        if (const auto failure = heldElsewhere.constFind({keyCode, modifiers.toInt()});
            failure != heldElsewhere.constEnd()) {
            return std::unexpected(*failure);
        }
        const HotKeyGrab grab{nextGrab++};
        grabs.insert(grab, {keyCode, modifiers.toInt()});
        return grab;
    }

    void release(HotKeyGrab grab) override {
        const auto combination = grabs.take(grab);
        calls << QStringLiteral("release %1/%2").arg(combination.first).arg(combination.second);
    }

    // Presses a combination as the user would; only grabbed ones reach the app.
    void press(quint32 keyCode, KeyModifiers modifiers, quint32 time) {
        const QList<std::pair<quint32, quint32>> held = grabs.values();
        if (handler && held.contains(std::pair(keyCode, modifiers.toInt()))) {
            Q_EMIT pressed(time);
        }
    }

    // Key codes and modifier masks.
    QMap<std::pair<quint32, quint32>, int> heldElsewhere;
    std::optional<int> handlerFailure;
    QMap<HotKeyGrab, std::pair<quint32, quint32>> grabs;
    QStringList calls;
    bool handler = false;
    int nextGrab = 1;
};

} // namespace vorla
