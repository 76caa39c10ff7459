/*
 * Draws the History panel in several states and saves each picture in both looks. SetUp only
 * prepares the thread; the session and the view are made in grab, once for each look, so a test
 * may still change the thread before it calls save. The function given to save runs after History
 * has opened and brings the panel into the state to be drawn, through the session and not through
 * keys.
 */
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/OverlayScreenshots.h"
#include "Features/Settings/AppPreferences.h"
#include "support/TestAppearance.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The History panel over a thread that was resolved and reopened, in the light and the dark look.
class HistoryScreenshotTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        thread = workThread(
            QUuid::createUuid(), u"Quarterly report draft"_s,
            {update(QUuid::createUuid(), berlin(2026, 3, 2, 9, 15), u"Outline agreed with *finance*"_s,
                    ThreadTurn::mine),
             update(olderID, berlin(2026, 3, 4, 16, 40),
                    u"Sent the draft to Dana for numbers; she is out until Monday, so the review waits"_s,
                    ThreadTurn::theirs),
             resolution(QUuid::createUuid(), berlin(2026, 3, 6, 11)),
             update(latestID, berlin(2026, 3, 9, 10, 5), u"Reopened: the **board** wants a Q3 outlook"_s,
                    ThreadTurn::mine, QList<ThreadReference>{})});
        // The newest status was made with an empty list of Places while the thread now has one, so
        // that status counts as having changed them and there is something to revert.
        thread.references = {makePlace(u"Board deck"_s)};
    }

    // The view refers to the session that start makes, so it is created after it and is gone
    // before the next look starts another. The arrangement comes after History has opened, since
    // it acts on the open panel.
    QImage grab(bool dark, const std::function<void()>& arrange) {
        start({thread});
        OverlayView view(*session, preferences);
        view.setPalette(appearance(dark));
        view.resize(700, 540);
        view.show();
        session->navigationFlows().openThread(thread.id);
        session->historyFlows().showHistory();
        arrange();
        // The scrim, the panel and the thread under it have come in.
        EXPECT_TRUE(eventually([&view] { return panelHasComeIn(view); }));
        return settledPicture(view);
    }

    void save(const QString& name, const std::function<void()>& arrange) {
        saveInBothLooks(name, [&](bool dark) { return grab(dark, arrange); });
    }

    const QUuid olderID = QUuid::createUuid();
    const QUuid latestID = QUuid::createUuid();
    WorkThread thread;
};

TEST_F(HistoryScreenshotTest, DrawsTheList) {
    save(u"history"_s, [] {});
}

TEST_F(HistoryScreenshotTest, DrawsTheEditorOnTheLatestStatusRevertingItsPlaces) {
    save(u"history-editor"_s, [this] {
        // The newest status is selected when History opens, so the editor opens on it without a
        // selection first.
        session->historyFlows().showStatusEditor();
        session->history().toggleTurn();
        session->history().togglePlacesReversion();
    });
}

TEST_F(HistoryScreenshotTest, DrawsTheEditorOnAnOlderStatusWithAnError) {
    save(u"history-editor-older"_s, [this] {
        // Selected before the editor is shown, because the editor opens on the selected status.
        session->history().select(olderID);
        session->historyFlows().showStatusEditor();
        // The message is set directly; no save is tried.
        session->status().setError(u"The change could not be saved. Please try again."_s);
    });
}

TEST_F(HistoryScreenshotTest, DrawsALongListScrolledToItsSelection) {
    QList<ThreadEvent> earlier;
    for (int day = 1; day <= 20; ++day) {
        earlier.append(update(QUuid::createUuid(), berlin(2026, 2, day, 9), u"Weekly check-in %1"_s.arg(day),
                              day % 2 ? ThreadTurn::mine : ThreadTurn::theirs));
    }
    // The timeline runs from oldest to newest, so the February check-ins go in front of the events
    // from March.
    thread.timeline = earlier + thread.timeline;
    save(u"history-long"_s, [this] {
        // Moved once the list is on screen: opening History does not scroll.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Twelve rows from the newest status, stopping at the end instead of wrapping round.
        session->history().moveSelection(12, Wrapping::clamped);
    });
}

} // namespace
} // namespace vorla::testing
