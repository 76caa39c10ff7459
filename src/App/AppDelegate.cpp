/*
 * Builds the app's services, connects them through callbacks and raw pointers, and starts and
 * stops them. The constructor makes everything but the overlay controller and the launch tests'
 * probe; in isolated runs it leaves the network, desktop, sound and file parts null.
 * applicationDidFinishLaunching then starts the updater and notifications and, in live runs, ties
 * the hot key to the overlay, which overlayController() builds on first use. From then on hot key
 * presses, notification clicks and the overlay's own requests come back here as callbacks.
 * applicationWillTerminate has to run before destruction, as the destructor stops nothing itself.
 */
#include "App/AppDelegate.h"

#include "App/HotKeyController.h"
#include "App/OverlayStateProbe.h"
#include "DesignSystem/ReduceMotion.h"
#include "DesignSystem/TextPaste.h"
#include "Features/Notifications/ThreadNotificationLedgerStore.h"
#include "Features/Settings/JsonFileUserDefaults.h"
#include "Features/Settings/Root/SettingsWindow.h"
#include "Platform/ClipboardPasteboard.h"
#include "Platform/DesktopMotionSetting.h"
#include "Platform/DesktopNotificationCenter.h"
#include "Platform/DesktopSettingsPane.h"
#include "Platform/DesktopUrlOpener.h"
#include "Platform/FaviconLoader.h"
#include "Platform/PageTitleFetcher.h"
#include "Platform/SoundEffectOutput.h"
#include "Platform/SystemWakeMonitor.h"
#include "Platform/X11DesktopWindows.h"
#include "Platform/X11HotKeyGrabber.h"
#include "Platform/XdgAutostartLoginItem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace vorla {

namespace {

constexpr std::chrono::seconds preparationDelay{2};

std::unique_ptr<ThreadStore> makeStore(AppRuntimeEnvironment environment) {
    // Isolated runs never touch the user's files: their database is empty and lives in memory.
    return std::make_unique<ThreadStore>(environment == AppRuntimeEnvironment::live
                                             ? std::optional(AppDelegate::databaseFile())
                                             : std::nullopt);
}

} // namespace

// Needs the application object to exist already, with its version set, since the clipboard and the
// version are read here. Many parts keep raw pointers or references to others, so each must be
// declared in the header after what it uses: members are destroyed in reverse order of
// declaration, whatever order this body assigns them in.
AppDelegate::AppDelegate(AppRuntimeEnvironment environment, const QStringList& arguments, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
    , m_store(makeStore(environment)) {
    const bool live = environment == AppRuntimeEnvironment::live;

    // Stays empty in isolated runs, so the page titles get neither a way to fetch nor a file. In
    // live runs it holds a raw pointer to the fetcher, which is declared before m_pageTitles and
    // so outlives it.
    FetchTitle fetchTitle;
    if (live) {
        m_faviconLoader = std::make_unique<FaviconLoader>(FaviconLoader::Network::online);
        m_pageTitleFetcher = std::make_unique<PageTitleFetcher>();
        fetchTitle = [fetcher = m_pageTitleFetcher.get()](const QUrl& url, PageTitleHandler handler) {
            return fetcher->fetchPageTitle(url, std::move(handler));
        };
    }
    m_pageTitles = std::make_unique<PlacePageTitles>(pageTitlesFile(environment, arguments, databaseFile()),
                                                     std::move(fetchTitle));

    if (live) {
        m_userDefaults = std::make_unique<JsonFileUserDefaults>(JsonFileUserDefaults::standardFilePath());
    }
    // The pointer is null in isolated runs, so the preferences get no file to read or write.
    m_preferences = std::make_unique<AppPreferences>(m_userDefaults.get());
    if (live) {
        m_hotKeyGrabber = std::make_unique<X11HotKeyGrabber>();
        // The views read the desktop's reduce-motion setting as each transition starts.
        m_motionSetting = std::make_unique<DesktopMotionSetting>();
        connect(m_motionSetting.get(), &DesktopMotionSetting::reducesMotionChanged, this,
                [setting = m_motionSetting.get()] { reduceMotion::setOn(setting->reducesMotion()); });
        m_desktopWindows = std::make_unique<X11DesktopWindows>();
        m_pasteboard = std::make_unique<ClipboardPasteboard>(*QGuiApplication::clipboard());
        // This reader is shared by the whole process and holds a raw pointer to m_pasteboard, so
        // the destructor has to take it back.
        textPaste::setReader(
            [pasteboard = m_pasteboard.get()](QClipboard::Mode mode) { return pasteboard->text(mode); });
    }
    // It cannot register a key yet: startOverlayLifecycle hands it the operations for that, in
    // live runs only.
    m_shortcuts = std::make_unique<ShortcutController>(*m_preferences);
    m_softwareUpdates = std::make_unique<SoftwareUpdateController>(
        *m_preferences, SoftwareUpdateController::makeUpdater({
                            .environment = environment,
                            .applicationId = QStringLiteral(VORLA_APPLICATION_ID),
                            .feed = QUrl(QStringLiteral(VORLA_UPDATE_FEED_URL)),
                            .version = QVersionNumber::fromString(QCoreApplication::applicationVersion()),
                        }));

    if (live) {
        // The callbacks ask the preferences at each call, so a changed setting applies without
        // rebuilding the sounds. The raw pointer holds because m_soundFeedback is declared after
        // m_preferences and destroyed before it.
        AppPreferences* preferences = m_preferences.get();
        m_soundFeedback = std::make_unique<SoundFeedback>(
            SoundFeedback::Preferences{
                .enabled = [preferences] { return preferences->soundFeedbackEnabled(); },
                .volume = [preferences] { return preferences->soundFeedbackVolume(); },
                .setVolume = [preferences](double volume) { preferences->setSoundFeedbackVolume(volume); },
            },
            std::make_unique<SoundEffectOutput>());
        m_wakeMonitor = std::make_unique<SystemWakeMonitor>();
        // The notification files live beside the database: for /data/app/threads.db the folder is
        // /data/app.
        const QString dataFolder = QFileInfo(databaseFile()).absolutePath();
        m_notificationCenter = std::make_unique<DesktopNotificationCenter>(
            DesktopNotificationCenter::filePath(dataFolder), m_wakeMonitor.get());
        m_notificationLedger = std::make_unique<ThreadNotificationLedgerStore>(
            ThreadNotificationLedgerStore::filePath(dataFolder), m_userDefaults.get());
    }
    // Built in both kinds of run, but the centre, ledger and wake monitor are null in isolated
    // ones. They must be assigned by now, because their raw pointers are passed here.
    m_notifications = std::make_unique<ThreadNotificationController>(
        *m_store, *m_preferences, m_notificationCenter.get(), m_notificationLedger.get(), m_wakeMonitor.get(),
        [delegate = QPointer(this)](const std::optional<QUuid>& threadID) {
            if (delegate) {
                delegate->overlayController().openNotification(threadID);
            }
        });
    if (live) {
        // The callback is set only where the desktop has such a pane. The lambda keeps its own
        // copy, as the pane here ends with the if.
        if (const DesktopSettingsPane pane(DesktopSettingsPane::Pane::notifications); pane.isAvailable()) {
            m_notifications->openDesktopNotificationSettings = [pane] { pane.open(); };
        }
    }
    // Isolated runs pass no login item, so they leave the user's autostart entry alone.
    m_launchAtLogin = std::make_unique<LaunchAtLoginController>(
        live ? std::make_unique<XdgAutostartLoginItem>(XdgAutostartLoginItem::standardEntry()) : nullptr);
}

// Runs before the members are destroyed, so the shared reader never points to a deleted
// pasteboard. An isolated delegate set no reader and leaves the present one in place.
AppDelegate::~AppDelegate() {
    if (m_pasteboard) {
        textPaste::setReader({});
    }
}

// An empty function stands for no loading at all. Otherwise the result holds a raw pointer to the
// loader and must not be used after m_faviconLoader is destroyed.
LoadFavicon AppDelegate::loadFavicon() const {
    if (!m_faviconLoader) {
        return {};
    }
    return [loader = m_faviconLoader.get()](const QUrl& address, FaviconHandler handler) {
        return loader->load(address, std::move(handler));
    };
}

// The first call builds the controller and later calls return the same one, so merely asking for
// it has a cost; callers that must not build it test m_overlayController or the environment first.
// The services refer to members declared before it, which therefore outlive it. In isolated runs
// it is built disabled, without desktop windows or favicons.
OverlayController& AppDelegate::overlayController() {
    if (!m_overlayController) {
        const QPointer<AppDelegate> self(this);
        m_overlayController = std::make_unique<OverlayController>(OverlayController::Services{
            .store = *m_store,
            .pageTitles = *m_pageTitles,
            .preferences = *m_preferences,
            .desktop = m_desktopWindows.get(),
            .isEnabled = m_environment == AppRuntimeEnvironment::live,
            .onSound =
                [self](SoundCue cue) {
                    // The sound part is tested as well because it is null in isolated runs.
                    if (self && self->m_soundFeedback) {
                        self->m_soundFeedback->play(cue);
                    }
                },
            .onOpenSettings =
                [self] {
                    if (self) {
                        self->showSettings();
                    }
                },
            .canCheckForUpdates = [self] { return self && self->m_softwareUpdates->canCheckForUpdates(); },
            .onCheckForUpdates =
                [self] {
                    if (self) {
                        self->checkForUpdates();
                    }
                },
            .openURL = &DesktopUrlOpener::open,
            .loadFavicon = loadFavicon(),
        });
    }
    return *m_overlayController;
}

// The updater and notifications start in isolated runs too, with whatever parts the constructor
// gave them. Only the hot key and the overlay's preparation are kept for live runs.
void AppDelegate::applicationDidFinishLaunching() {
    m_softwareUpdates->start();
    m_notifications->start();
    if (m_environment == AppRuntimeEnvironment::live) {
        startOverlayLifecycle();
    }
}

// Live runs only, since it dereferences m_hotKeyGrabber. The probe's argument already builds the
// overlay controller here; the probe is declared after the controller and so is destroyed before
// it.
void AppDelegate::startOverlayLifecycle() {
    m_overlayStateProbe = OverlayStateProbe::listenIfAsked(overlayController());
    const QPointer<AppDelegate> self(this);
    // The two operations are the hot key controller's only owners: stopping the shortcuts releases it.
    auto hotKey = std::make_shared<HotKeyController>(*m_hotKeyGrabber, [self](quint32 time) {
        if (self) {
            self->toggleOverlay(time);
        }
    });
    // Both lambdas share the hot key controller, which lives as long as either is held. A failed
    // registration is passed on as its message text alone.
    m_shortcuts->setOperations(
        [hotKey](const OverlayShortcut& shortcut) -> std::expected<void, QString> {
            if (auto registered = hotKey->registerShortcut(shortcut); !registered) {
                return std::unexpected(registered.error().message());
            }
            return {};
        },
        [hotKey] { hotKey->unregister(); });
    // Has to follow setOperations, which gives the shortcut controller its means of registering.
    m_shortcuts->registerSavedShortcut();
    // The first summon finds the overlay built and its sound loaded: both are made a moment after the
    // start, once what came with it (a later start's request, the desktop's first events) has been
    // answered, rather than while the user waits for the panel.
    QTimer::singleShot(preparationDelay, this, [this] {
        overlayController().prepare();
        if (m_soundFeedback) {
            m_soundFeedback->preload();
        }
    });
}

// The check comes before overlayController(), so an isolated run does not build an overlay just to
// leave it hidden.
void AppDelegate::toggleOverlay(std::optional<quint32> userTime) {
    if (m_environment == AppRuntimeEnvironment::isolated) {
        return;
    }
    overlayController().toggle(userTime);
}

void AppDelegate::showOverlay() {
    // The environment is tested first for the same reason: isVisible() needs a controller and
    // would build one. The true asks for the cue.
    if (m_environment == AppRuntimeEnvironment::live && !overlayController().isVisible()) {
        overlayController().show(true);
    }
}

void AppDelegate::hideOverlay() {
    if (m_environment == AppRuntimeEnvironment::live && overlayController().isVisible()) {
        overlayController().dismiss(true);
    }
}

void AppDelegate::notifyProblem(const QString& problem) {
    // The notification centre exists in live runs only, so this test also serves as the
    // environment check. Each problem goes out under the same identifier and without a sound.
    if (m_notificationCenter) {
        m_notificationCenter->showNow(
            QStringLiteral("problem"),
            {.title = QStringLiteral("Vorla"), .body = problem, .playsSound = false, .userInfo = {}});
    }
}

QString AppDelegate::databaseFile() {
    return ThreadStore::defaultFilePath(QStringLiteral(VORLA_APPLICATION_ID));
}

// Depends on its arguments alone, so the rule can be checked without building a delegate.
std::optional<QString> AppDelegate::pageTitlesFile(AppRuntimeEnvironment environment,
                                                   const QStringList& arguments,
                                                   const QString& databaseFile) {
    if (environment == AppRuntimeEnvironment::isolated ||
        arguments.contains(QStringLiteral("--vorla-fixtures"))) {
        return std::nullopt;
    }
    // Only the folder of the database path is used: /data/app/threads.db gives
    // /data/app/page-titles.json.
    return QFileInfo(databaseFile).dir().filePath(QStringLiteral("page-titles.json"));
}

// The overlay is dismissed first, without its cue, so that it does not lie over the window that
// opens.
void AppDelegate::showSettings() {
    if (m_environment == AppRuntimeEnvironment::isolated) {
        return;
    }
    overlayController().dismiss(false);
    if (openSettingsWindow) {
        openSettingsWindow();
    }
    const auto windows = QApplication::topLevelWidgets();
    // The search comes after the callback, so it finds a window just made as well as one already
    // open. It goes by object name, which SettingsWindow has to keep equal to its identifier. With
    // no callback set and no window open, nothing is found and the method ends.
    const auto found = std::ranges::find(windows, SettingsWindow::identifier(), &QObject::objectName);
    if (found == windows.end()) {
        return;
    }
    QWidget* window = *found;
    // Raising alone would not bring back a minimised window, so it is restored first.
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
}

// There is no environment check: whether a check can start is left to the update controller.
void AppDelegate::checkForUpdates() {
    if (!m_softwareUpdates->canCheckForUpdates()) {
        return;
    }
    // The update's window comes up where the overlay would otherwise cover it or close on losing focus.
    if (m_overlayController) {
        m_overlayController->dismiss(false);
    }
    m_softwareUpdates->checkForUpdates();
}

// Notifications stop first and sounds next. The dismissal passes false, so no cue is asked for
// after the sounds have stopped. Stopping the shortcuts comes last and releases the hot key.
void AppDelegate::applicationWillTerminate() {
    m_notifications->stop();
    if (m_soundFeedback) {
        m_soundFeedback->stop();
    }
    if (m_environment == AppRuntimeEnvironment::live) {
        overlayController().dismiss(false);
        m_shortcuts->stop();
    }
}

} // namespace vorla
