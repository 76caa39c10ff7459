#pragma once

#include "FakePasteboard.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadLink.h"
#include "Features/Threads/ThreadStore.h"
#include "support/RefusedWrites.h"
#include "support/TestCalendar.h"
#include "support/TestStores.h"
#include "support/TestThreads.h"

#include <QList>
#include <gtest/gtest.h>
#include <memory>

namespace vorla::testing {

// A store that counts the whole searches it runs.
class CountingThreadStore final : public ThreadStore {
public:
    using ThreadStore::ThreadStore;

    ListedThreads matches(const ThreadQuery& query) const override {
        ++searches;
        return ThreadStore::matches(query);
    }

    mutable int searches = 0;
};

// A session over an in-memory store, with the clock pinned and the cues it plays recorded.
class OverlaySessionTest : public ::testing::Test {
protected:
    // The session's services over the store of `start`: the pinned clock, cues and dismissals recorded.
    OverlaySessionServices services(PlacePageTitles& titles) {
        return OverlaySessionServices{
            .store = *store,
            .pageTitles = titles,
            .pasteboard = pasteboard,
            .preferences = preferences,
            .clock = {[this] { return now; }, [] { return berlinCalendar(); }},
            .onSound = [this](SoundCue cue) { sounds.append(cue); },
            .onDismiss = [this](bool explicitly) { dismissals.append(explicitly); },
            .onOpenSettings = [] {},
            .canCheckForUpdates = [] { return false; },
            .onCheckForUpdates = [] {},
            .openURL = [this](const QUrl&) { return opensURLs; },
        };
    }

    // A store of the given kind over the threads and tags, and a fresh session over it.
    template <typename Store = ThreadStore>
    void start(const QList<WorkThread>& threads, const QList<WorkTag>& tags = {}) {
        session.reset();
        // The test keeps the store's connection, to make its writes fail.
        store = openInMemoryStore<Store>(connection, ThreadList(threads), tags);
        ASSERT_FALSE(store->loadError()) << store->loadError()->toStdString();
        session = std::make_unique<OverlaySession>(services(pageTitles));
    }

    // Exactly these filter tags, added as accepted tag completions add them.
    void filterBy(const QList<QUuid>& tagIDs) {
        for (const QUuid& id : QList<QUuid>(session->list().query().filterTagIDs())) {
            session->list().removeFilter(id);
        }
        for (const QUuid& id : tagIDs) {
            session->list().addFilter(id, session->list().searchInput());
        }
    }

    // The composer's Places as an edit in the Places tool leaves them.
    void draftPlaces(const QList<ThreadReference>& places) {
        session->placesFlows().updatePlacesDraft(places, QStringLiteral("Edit Places"));
    }

    // Opens `from` and follows a thread link from it to `to`, leaving one visit to return to.
    void followLink(const QUuid& from, const QUuid& to) {
        session->navigationFlows().openThread(from);
        ASSERT_TRUE(session->placesFlows().pasteThreadLink(ThreadLink::text(to), now));
        session->navigationFlows().followPlace(session->places().draftPlaces().last());
        ASSERT_EQ(session->screen(), OverlayScreen::detail(to));
    }

    QList<QUuid> matchIDs() const {
        QList<QUuid> ids;
        for (const ListedThread& match : session->list().matches()) {
            ids.append(match.id());
        }
        return ids;
    }

    void resolveInStore(const QUuid& id) {
        ASSERT_TRUE(store->resolve(id, QString(), ThreadTurn::mine, std::nullopt, std::nullopt, now));
    }

    void deleteFromStore(const QUuid& id) { ASSERT_TRUE(store->deleteThread(id)); }

    // Every later write of the store fails.
    void failWrites() { refuseWrites(*connection); }

    Date now = berlin(2026, 3, 10, 12);
    PlacePageTitles pageTitles{std::nullopt, {}};
    FakePasteboard pasteboard;
    // What the session and the views built over it read the default times and key settings from.
    AppPreferences preferences;
    std::shared_ptr<SqliteConnection> connection;
    std::unique_ptr<ThreadStore> store;
    std::unique_ptr<OverlaySession> session;
    QList<SoundCue> sounds;
    QList<bool> dismissals;
    // Whether some application takes each URL the session opens.
    bool opensURLs = true;
};

} // namespace vorla::testing
