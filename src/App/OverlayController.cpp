#include "App/OverlayController.h"

#include "App/OverlayPanel.h"
#include "App/OverlaySessionReuse.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Views/OverlayView.h"
#include "Features/Threads/ThreadStore.h"
#include "Platform/DesktopWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vorla {

namespace {
// How often a waiting toggle looks whether the last one has taken effect, and how long it waits at most:
// a window manager that never shows the panel must not hold every later toggle back.
constexpr std::chrono::milliseconds settlingCheck{10};
constexpr qint64 longestSettling = 500;
} // namespace

OverlayController::OverlayController(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {
    m_settling.setInterval(settlingCheck);
    connect(&m_settling, &QTimer::timeout, this, &OverlayController::settle);
    m_renewal.setSingleShot(true);
    m_renewal.setTimerType(Qt::PreciseTimer);
    m_renewal.setInterval(overlaySessionReuse::keptFor);
    connect(&m_renewal, &QTimer::timeout, this, &OverlayController::prepare);
}

OverlayController::~OverlayController() {
    removeDismissalWatch();
    if (m_panel) {
        m_panel->clearContent();
    }
}

OverlayPanel* OverlayController::panel() const {
    return m_panel.get();
}

void OverlayController::show(bool audible, std::optional<quint32> userTime) {
    if (!m_services.isEnabled || m_isVisible) {
        return;
    }
    // Threads that could not be loaded, say while another program held the database busy, are tried
    // again whenever the user comes back for them.
    m_services.store.retryLoad();
    ensurePanel();
    // The panel keeps its size between shows, zoomed or not.
    const QSizeF size(m_panel->size());
    renewExpiredSession();
    m_dismissedAt.reset();
    if (m_panel->content() == nullptr) {
        buildSession();
    }
    m_panel->prepareForDisplay(*focusedWindowScreen(), size);
    installDismissalWatch();
    m_services.desktop->keepOutOfTaskbar(*m_panel->windowHandle());
    m_panel->show();
    m_panel->raise();
    activateKeyWindow(userTime);
    setIsVisible(true);
    if (m_session) {
        m_session->notePresented();
    }
    if (audible && m_services.onSound) {
        m_services.onSound(SoundCue::overlayOpened);
    }
}

void OverlayController::dismiss(bool explicitly) {
    if (!m_panel) {
        return;
    }
    const bool onScreen = m_panel->isVisible() && m_services.desktop->isOnScreen(*m_panel->windowHandle());
    if (!onScreen && !m_isVisible) {
        return;
    }
    removeDismissalWatch();
    m_panel->hide();
    m_dismissedAt = m_services.clock.now();
    m_renewal.start();
    setIsVisible(false);
    // A panel the window manager had already hidden is only forgotten: the user closed nothing.
    if (explicitly && onScreen && m_services.onSound) {
        m_services.onSound(SoundCue::overlayClosed);
    }
}

void OverlayController::toggle(std::optional<quint32> userTime) {
    Q_EMIT toggleAsked();
    if (m_settling.isActive()) {
        m_togglePending = !m_togglePending;
        m_pendingUserTime = userTime;
        return;
    }
    applyToggle(userTime);
}

void OverlayController::applyToggle(std::optional<quint32> userTime) {
    if (m_isVisible) {
        dismiss(true);
    } else {
        show(true, userTime);
    }
    m_sinceToggle.start();
    if (isSettling()) {
        m_settling.start();
    }
}

// The panel's window has not yet appeared, or not yet gone, as the last toggle asked: the window
// manager's answer to it is still on its way.
bool OverlayController::isSettling() const {
    return m_panel && m_panel->windowHandle()->isExposed() != m_isVisible &&
           m_sinceToggle.elapsed() < longestSettling;
}

void OverlayController::settle() {
    if (isSettling()) {
        return;
    }
    m_settling.stop();
    if (m_togglePending) {
        m_togglePending = false;
        applyToggle(m_pendingUserTime);
    }
}

void OverlayController::openNotification(const std::optional<QUuid>& threadID) {
    show(false);
    if (m_session) {
        m_session->navigationFlows().openNotification(threadID);
    }
    if (m_panel && m_isVisible) {
        activateKeyWindow(std::nullopt);
    }
}

void OverlayController::prepare() {
    if (!m_services.isEnabled || m_isVisible) {
        return;
    }
    ensurePanel();
    renewExpiredSession();
    if (m_panel->content() != nullptr) {
        return;
    }
    buildSession();
    // Polishes, lays out and paints every widget once, so that the first frame on screen finds its styles,
    // fonts and glyphs ready.
    m_panel->grab();
}

QScreen* OverlayController::focusedWindowScreen() const {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (const std::optional<QRect> frame = m_services.desktop->activeWindowFrame()) {
        QList<QRectF> areas;
        for (const QScreen* screen : screens) {
            areas << QRectF(screen->geometry());
        }
        if (const std::optional<qsizetype> index = OverlayPlacement::screenContainingMostOf(areas, *frame)) {
            return screens[*index];
        }
    }
    return QGuiApplication::primaryScreen();
}

void OverlayController::ensurePanel() {
    if (!m_panel) {
        m_panel = std::make_unique<OverlayPanel>(QRect(QPoint(0, 0), OverlayPlacement::defaultSize.toSize()));
    }
}

void OverlayController::renewExpiredSession() {
    if (!overlaySessionReuse::renews(m_dismissedAt, m_services.clock.now(),
                                     m_session && m_session->navigationFlows().preventsAutomaticReset())) {
        return;
    }
    m_panel->clearContent();
    m_session.reset();
    m_dismissedAt.reset();
}

void OverlayController::buildSession() {
    const QPointer<OverlayController> self(this);
    m_session = std::make_unique<OverlaySession>(OverlaySessionServices{
        .store = m_services.store,
        .pageTitles = m_services.pageTitles,
        .pasteboard = m_pasteboard,
        .preferences = m_services.preferences,
        .onSound = m_services.onSound,
        .onDismiss =
            [self](bool explicitly) {
                if (self) {
                    self->dismiss(explicitly);
                }
            },
        .onOpenSettings = m_services.onOpenSettings,
        .canCheckForUpdates = m_services.canCheckForUpdates,
        .onCheckForUpdates = m_services.onCheckForUpdates,
        .openURL = m_services.openURL,
        .loadFavicon = m_services.loadFavicon,
    });
    m_panel->setContent(new OverlayView(*m_session, m_services.preferences));
}

void OverlayController::activateKeyWindow(std::optional<quint32> userTime) {
    // A window of the overlay's own over the panel (a palette) keeps the keyboard.
    QWindow* key = m_panel->windowHandle();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->transientParent() == m_panel->windowHandle() &&
            window->type() != Qt::Popup) {
            key = window;
        }
    }
    m_services.desktop->activate(*key, userTime);
    // Shown again soon after it was hidden, the panel can still be Qt's focus window while its widgets
    // were told their window went inactive; the focus coming back changes nothing Qt would report, and
    // the overlay's key monitor and focus tracking would stay deaf while the panel has the keyboard.
    if (QGuiApplication::focusWindow() == key && QApplication::activeWindow() == nullptr) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == key) {
                QApplication::setActiveWindow(widget);
            }
        }
    }
    if (QWidget* content = m_panel->content()) {
        content->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void OverlayController::installDismissalWatch() {
    // Clicks inside Vorla's other windows are seen here; clicks elsewhere make another application active
    // or take the keyboard away, which the two watches below see.
    qApp->installEventFilter(this);
    // Another application that became active before the panel came on screen was the window manager's
    // answer to the last dismissal, not the user's move.
    m_dismissalWatch << connect(m_services.desktop, &DesktopWindows::otherApplicationActivated, this, [this] {
        if (m_wasExposed) {
            dismiss(false);
        }
    });
    // Only the keyboard leaving the overlay counts: a focus change still on its way from the previous
    // dismissal must not close the panel before it had the keyboard. Looked at on the next turn, once the
    // new focus window has settled.
    m_hadKeyboard = false;
    m_wasExposed = false;
    m_dismissalWatch << connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (belongsToOverlay(focus)) {
            m_hadKeyboard = true;
        } else if (m_hadKeyboard) {
            QTimer::singleShot(0, this, &OverlayController::dismissUnlessFocusInOverlay);
        }
    });
}

void OverlayController::removeDismissalWatch() {
    qApp->removeEventFilter(this);
    for (const QMetaObject::Connection& connection : std::as_const(m_dismissalWatch)) {
        disconnect(connection);
    }
    m_dismissalWatch.clear();
}

void OverlayController::dismissUnlessFocusInOverlay() {
    if (m_isVisible && !belongsToOverlay(QGuiApplication::focusWindow())) {
        dismiss(false);
    }
}

void OverlayController::resetIfHiddenByWindowManager() {
    if (m_isVisible && !m_services.desktop->isOnScreen(*m_panel->windowHandle())) {
        dismiss(false);
    }
}

bool OverlayController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        const QWindow* window = widget != nullptr         ? widget->window()->windowHandle()
                                : watched->isWindowType() ? static_cast<QWindow*>(watched)
                                                          : nullptr;
        if (window != nullptr && !belongsToOverlay(window)) {
            if (static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // On the next turn: a click on the tray icon reaches the icon after this, and its toggle
                // must find the overlay as the user saw it when clicking.
                QTimer::singleShot(0, this, [this] { dismiss(false); });
            } else {
                // At once: a right click on the tray icon opens its menu as it reaches the icon, and the
                // window manager must not be handing the keyboard on from the overlay meanwhile.
                dismiss(false);
            }
        }
    } else if (m_panel && (watched == m_panel->windowHandle() || watched == m_panel.get())) {
        // The window manager may minimise or unmap the panel by itself; the next show must still work. A
        // panel it has not mapped yet is not one it hid.
        const bool exposed = m_panel->windowHandle()->isExposed();
        const bool hidden = (type == QEvent::Expose && m_wasExposed && !exposed) ||
                            (type == QEvent::WindowStateChange && m_panel->isMinimized());
        m_wasExposed = m_wasExposed || (type == QEvent::Expose && exposed);
        if (hidden) {
            QTimer::singleShot(0, this, &OverlayController::resetIfHiddenByWindowManager);
        }
    }
    return QObject::eventFilter(watched, event);
}

bool OverlayController::belongsToOverlay(const QWindow* window) const {
    if (window == nullptr || !m_panel) {
        return false;
    }
    const QWindow* panelWindow = m_panel->windowHandle();
    // Menus opened from the overlay are popups of their own and count as part of it.
    return window == panelWindow || window->transientParent() == panelWindow || window->type() == Qt::Popup;
}

void OverlayController::setIsVisible(bool visible) {
    if (m_isVisible != visible) {
        m_isVisible = visible;
        Q_EMIT isVisibleChanged();
    }
}

} // namespace vorla
