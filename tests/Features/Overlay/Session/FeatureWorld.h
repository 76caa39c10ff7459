#pragma once

#include "FakePasteboard.h"
#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadStore.h"
#include "support/TestCalendar.h"
#include "support/TestStores.h"
#include "support/TestThreads.h"

#include <QList>
#include <QUrl>
#include <memory>

namespace vorla::testing {

// What a feature object reads, with no session around it: an in-memory store over the given threads and
// tags, the stage over that store (on the list until a test moves it), a status line whose cues are
// recorded, and the clock pinned to Tuesday 10 March 2026 at noon in Berlin.
class FeatureWorld {
public:
    explicit FeatureWorld(const QList<WorkThread>& threads = {}, const QList<WorkTag>& tags = {})
        : store(openInMemoryStore(connection, ThreadList(threads), tags))
        , services{
              .store = *store,
              .pageTitles = pageTitles,
              .pasteboard = pasteboard,
              .preferences = preferences,
              .clock = {[this] { return now; }, [] { return berlinCalendar(); }},
              .onSound = [this](SoundCue cue) { cues.append(cue); },
              .onDismiss = [](bool) {},
              .onOpenSettings = [] {},
              .canCheckForUpdates = [] { return false; },
              .onCheckForUpdates = [] {},
              .openURL = [](const QUrl&) { return true; },
          }
        , stage(*store)
        , status(services.onSound) {}

    Date now = berlin(2026, 3, 10, 12);
    std::shared_ptr<SqliteConnection> connection;
    std::unique_ptr<ThreadStore> store;
    PlacePageTitles pageTitles{std::nullopt, {}};
    FakePasteboard pasteboard;
    AppPreferences preferences;
    QList<SoundCue> cues;
    OverlaySessionServices services;
    OverlayStage stage;
    OverlayStatusLine status;
};

} // namespace vorla::testing
