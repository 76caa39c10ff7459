#pragma once

#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Overlay/Session/OverlaySession.h"

#include <QObject>
#include <functional>
#include <optional>

namespace vorla {

class OverlayFocus;

// Keeps the keyboard focus of one overlay view in step with the session: a new screen or tool hands focus to
// its surface, a thread opened from a notification takes the focus and closes the palette, and leaving a
// field finishes what was typed in it. Installed once per overlay view; none of the reactions runs for the
// values it finds at construction. The session's own rules need no view.
class OverlayFocusReactions final : public QObject {
    Q_OBJECT

public:
    // The actions palette of the view: whether it is shown, and closing it.
    struct Palette {
        std::function<bool()> isShown;
        std::function<void()> close;
    };

    OverlayFocusReactions(OverlaySession& session, OverlayFocus& focus, Palette palette,
                          QObject* parent = nullptr);

    // Hands focus to the surface of the current screen and tool on the next turn of the event loop; a
    // later start before then supersedes it.
    void startFocusTask();

private:
    struct FocusContext {
        OverlayScreen screen;
        std::optional<OverlayTool::Kind> tool;
        friend bool operator==(const FocusContext&, const FocusContext&) = default;
    };

    FocusContext focusContext() const;
    void notificationOpened();
    void screenOrToolChanged();
    void focusChanged();

    OverlaySession& m_session;
    OverlayFocus& m_focus;
    const Palette m_palette;
    FocusContext m_context;
    std::optional<OverlayField> m_focused;
    quint64 m_focusRun = 0;
};

} // namespace vorla
