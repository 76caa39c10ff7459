#pragma once

#include "App/OverlayController.h"
#include "App/OverlayPanel.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "Platform/DesktopWindows.h"
#include "RealisticCorpus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>
#include <chrono>

namespace vorla::bench {

using namespace std::chrono_literals;

// The offscreen platform has no window manager: every window is active and on screen once shown.
class OffscreenDesktop final : public DesktopWindows {
public:
    std::optional<QRect> activeWindowFrame() const override { return std::nullopt; }
    void activate(QWindow& window, std::optional<quint32>) override { window.requestActivate(); }
    bool isOnScreen(const QWindow& window) const override { return window.isVisible(); }
    void keepOutOfTaskbar(QWindow&) override {}
};

// The app as the hot key finds it: a store of the corpus (in memory unless given a database) and the
// overlay's controller, which builds the full view with its reactions.
struct RunningOverlay {
    RealisticCorpus corpus;
    ThreadStore store;
    PlacePageTitles pageTitles{std::nullopt, {}};
    AppPreferences preferences;
    OffscreenDesktop desktop;
    MonotonicClock::Instant now = 1000s;
    OverlayController controller;

    explicit RunningOverlay(
        RealisticCorpus threads,
        const ThreadStore::DatabaseOpener& openDatabase = [] { return ThreadDatabase::open(std::nullopt); })
        : corpus(std::move(threads))
        , store(openDatabase, corpus.threads, corpus.tags)
        , controller({
              .store = store,
              .pageTitles = pageTitles,
              .preferences = preferences,
              .desktop = &desktop,
              .isEnabled = true,
              .onSound = [](SoundCue) {},
              .onOpenSettings = [] {},
              .canCheckForUpdates = [] { return false; },
              .onCheckForUpdates = [] {},
              .openURL = [](const QUrl&) { return false; },
              .clock = {[this] { return now; }},
          }) {}

    // Shows the overlay and waits until the panel has painted its first frame.
    void summon() {
        controller.show(false);
        QApplication::processEvents();
        controller.panel()->repaint();
    }

    void dismissForAMinute() {
        controller.dismiss(false);
        QApplication::processEvents();
        now += 61s;
    }

    // One key to the widget with the keyboard, answered as the event loop answers it, until the panel has
    // repainted.
    void press(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        QKeyEvent pressed(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent released(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(focused, &pressed);
        QApplication::sendEvent(focused, &released);
        QApplication::processEvents();
        controller.panel()->repaint();
    }

    bool searchFieldHasKeyboard() const {
        return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
    }
};

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace vorla::bench
