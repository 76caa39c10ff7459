#pragma once

#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Overlay/Session/OverlaySession.h"

#include <QObject>
#include <functional>
#include <optional>

namespace vorla {

class OverlayFocus;

// Keeps the session and the keyboard focus consistent when something changes underneath them: a new
// search text, an edited title, tags leaving the store, a screen or tool switch, a focus move, a thread
// opened from a notification. Installed once per overlay view; none of the reactions runs for the values
// it finds at construction.
class OverlayReactions final : public QObject {
    Q_OBJECT

public:
    // The actions palette of the view: whether it is shown, and closing it.
    struct Palette {
        std::function<bool()> isShown;
        std::function<void()> close;
    };

    OverlayReactions(OverlaySession& session, OverlayFocus& focus, Palette palette,
                     QObject* parent = nullptr);

    // Drops a tag cycle whose field no longer holds what the cycle left there, and a dismissed completion
    // made for another text than this one (none differs from every text).
    void resetCompletion(const std::optional<QString>& text);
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
    void searchChanged();
    void composerChanged();
    void notificationOpened();
    void tagsChanged();
    void screenOrToolChanged();
    void focusChanged();
    OverlayTextInput inputOf(const OverlayField& field) const;

    OverlaySession& m_session;
    OverlayFocus& m_focus;
    const Palette m_palette;
    QString m_searchText;
    OverlayTextInput m_titleInput;
    bool m_preventsReset;
    qint64 m_notificationRevision;
    FocusContext m_context;
    std::optional<OverlayField> m_focused;
    quint64 m_focusRun = 0;
};

} // namespace vorla
