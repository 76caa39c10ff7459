#pragma once

#include "Features/Places/FaviconFetch.h"
#include "Features/Sounds/SoundCue.h"
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"

#include <QUrl>
#include <functional>

namespace vorla {

class AppPreferences;
class Pasteboard;
class PlacePageTitles;
class ThreadStore;

// What an overlay session works with, fixed for its life. The session holds the objects by reference: its
// creator keeps them alive longer.
struct OverlaySessionServices {
    // What "now" means to the session's operations, so that they never read the clock themselves.
    struct Clock {
        std::function<Date()> now;
        std::function<Calendar()> calendar;

        static Clock system() { return {&Date::now, &Calendar::current}; }
    };

    ThreadStore& store;
    PlacePageTitles& pageTitles;
    Pasteboard& pasteboard;
    // The default reminder and snooze times the date editor applies.
    const AppPreferences& preferences;
    Clock clock = Clock::system();
    std::function<void(SoundCue)> onSound;
    // True also plays the closing cue.
    std::function<void(bool)> onDismiss;
    std::function<void()> onOpenSettings;
    std::function<bool()> canCheckForUpdates;
    std::function<void()> onCheckForUpdates;
    // False when no application opened the URL.
    std::function<bool(const QUrl&)> openURL;
    // What the Place icons load favicons through; absent, they show their generic images.
    LoadFavicon loadFavicon = {};
};

} // namespace vorla
