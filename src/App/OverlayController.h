#pragma once

#include "Features/Places/FaviconFetch.h"
#include "Features/Sounds/SoundCue.h"
#include "Foundation/MonotonicClock.h"
#include "Platform/ClipboardPasteboard.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class QScreen;
class QWindow;

namespace vorla {

class AppPreferences;
class DesktopWindows;
class OverlayPanel;
class OverlaySession;
class PlacePageTitles;
class ThreadStore;

// Shows and hides the overlay: one panel hosting one session. On every show it keeps the previous session
// or starts a fresh one, places the panel on the screen of the window the user works in and gives it the
// keyboard; it hides the panel again when the user clicks one of Vorla's other windows, another
// application becomes active or the keyboard focus leaves the overlay. Main thread only.
class OverlayController final : public QObject {
    Q_OBJECT

public:
    struct Services {
        ThreadStore& store;
        PlacePageTitles& pageTitles;
        AppPreferences& preferences;
        // Present whenever the controller is enabled.
        DesktopWindows* desktop = nullptr;
        // False: the controller never shows anything (isolated runs).
        bool isEnabled = false;
        std::function<void(SoundCue)> onSound;
        std::function<void()> onOpenSettings;
        std::function<bool()> canCheckForUpdates;
        std::function<void()> onCheckForUpdates;
        std::function<bool(const QUrl&)> openURL;
        LoadFavicon loadFavicon = {};
        MonotonicClock clock = MonotonicClock::system();
    };

    explicit OverlayController(Services services, QObject* parent = nullptr);
    ~OverlayController() override;

    bool isVisible() const { return m_isVisible; }
    // None before the first show and while a renewed session is being built.
    OverlaySession* session() const { return m_session.get(); }
    OverlayPanel* panel() const;

    // `userTime` is the server time of the input that asked for the overlay (the hot key's press), which
    // lets the window manager hand it the keyboard; without one, the time of Vorla's last input is used.
    void show(bool audible, std::optional<quint32> userTime = std::nullopt);
    // `explicitly`: the user closed it, and hears the closing cue.
    void dismiss(bool explicitly);
    // Shows the overlay when it is hidden and hides it when it shows, with their cues. A toggle that comes
    // while the window system still carries out the last one waits for it, so that each toggle counts
    // once however fast they come.
    void toggle(std::optional<quint32> userTime = std::nullopt);
    // Shows the overlay silently and hands the thread to the session.
    void openNotification(const std::optional<QUuid>& threadID);
    // Builds, while the overlay is hidden, what its next show presents: the panel and the kept session's
    // view, or a fresh session's once the kept one has had its minute, laid out and painted once off
    // screen. A show then only puts it on screen. Also done by itself a minute after each dismissal.
    void prepare();

    // The screen of the window the user works in, else the primary screen.
    QScreen* focusedWindowScreen() const;

    // The last toggle waits for the window system to carry it out, and later ones wait with it.
    bool isSettlingToggles() const { return m_settling.isActive(); }

Q_SIGNALS:
    void isVisibleChanged();
    // A toggle was asked for, also one that waits for the last and may cancel out with the next.
    void toggleAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensurePanel();
    void renewExpiredSession();
    void buildSession();
    void activateKeyWindow(std::optional<quint32> userTime);
    void installDismissalWatch();
    void removeDismissalWatch();
    void dismissUnlessFocusInOverlay();
    void resetIfHiddenByWindowManager();
    bool belongsToOverlay(const QWindow* window) const;
    void setIsVisible(bool visible);
    void applyToggle(std::optional<quint32> userTime);
    bool isSettling() const;
    void settle();

    Services m_services;
    std::unique_ptr<OverlayPanel> m_panel;
    ClipboardPasteboard m_pasteboard{*QGuiApplication::clipboard()};
    std::unique_ptr<OverlaySession> m_session;
    std::optional<MonotonicClock::Instant> m_dismissedAt;
    // Renews the session in the background once the minute after a dismissal has passed.
    QTimer m_renewal;
    QList<QMetaObject::Connection> m_dismissalWatch;
    // The overlay has had the keyboard since it was last shown.
    bool m_hadKeyboard = false;
    // The panel has been on screen since it was last shown.
    bool m_wasExposed = false;
    bool m_isVisible = false;
    // While the panel has not yet appeared or gone as last toggled, for at most a moment.
    QTimer m_settling;
    QElapsedTimer m_sinceToggle;
    // Toggles that came meanwhile, of which only an odd count changes anything.
    bool m_togglePending = false;
    std::optional<quint32> m_pendingUserTime;
};

} // namespace vorla
