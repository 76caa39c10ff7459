/*
 * Renders one fixed set of threads twice, under a light and a dark palette, and saves both
 * pictures under screenshots in the working directory. The test builds the threads first, which
 * also fills the shared tag list that each render passes to its session. Each render starts a
 * fresh session and draws a new view at a fixed size and a fixed moment, so the palette is the
 * intended difference between the pictures. The only check on the drawing is that the two images
 * differ; how they look is left to the reader of the saved files.
 */
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Views/List/ThreadListView.h"
#include "Features/Settings/AppPreferences.h"
#include "support/TestAppearance.h"

#include <QDir>
#include <QImage>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

class ThreadListGalleryTest : public OverlaySessionTest {
protected:
    // Assigns the tags member as a side effect, so it has to run before grab, which hands those
    // tags to the session. The thread ids refer to the same three tags.
    QList<WorkThread> variedThreads() {
        const WorkTag work{QUuid::createUuid(), u"work"_s};
        const WorkTag q3{QUuid::createUuid(), u"q3"_s};
        const WorkTag design{QUuid::createUuid(), u"design"_s};
        tags = {work, q3, design};
        QList<WorkThread> threads{
            makeThread(u"Budget review with finance"_s, ThreadTurn::mine, berlin(2026, 3, 10, 9), {},
                       {work.id, q3.id, design.id}),
            makeThread(u"Offsite venue shortlist"_s, ThreadTurn::mine, berlin(2026, 3, 6, 9), {}, {work.id}),
            makeThread(u"Hiring plan for the platform team"_s, ThreadTurn::mine, berlin(2026, 2, 20)),
            makeThread(QString(), ThreadTurn::mine, berlin(2026, 3, 9, 15)),
            makeThread(u"Contract renewal"_s, ThreadTurn::theirs, berlin(2026, 3, 9, 11), {}, {work.id}),
            makeThread(u"Logo refresh feedback"_s, ThreadTurn::theirs, berlin(2026, 3, 5), {}, {design.id}),
            makeThread(u"Security questionnaire"_s, ThreadTurn::theirs, berlin(2026, 2, 10)),
            makeThread(u"Laptop replacement"_s, ThreadTurn::theirs, berlin(2026, 3, 8, 10)),
            makeThread(u"Quarterly report draft"_s, ThreadTurn::mine, berlin(2026, 3, 10, 8)),
            makeThread(u"Conference talk proposal"_s, ThreadTurn::mine, berlin(2026, 3, 3), {}, {q3.id}),
            makeThread(u"Office move checklist"_s, ThreadTurn::theirs, berlin(2026, 3, 2)),
            makeThread(u"Team retro notes"_s, ThreadTurn::mine, berlin(2026, 3, 9, 17)),
        };
        // Reminders are set by position in the list above, so inserting or reordering a thread
        // moves them to another one.
        threads[0].reminder = ThreadReminder::day(2026, 3, 10);
        threads[1].reminder = ThreadReminder::day(2026, 3, 8);
        threads[2].reminder = ThreadReminder::day(2026, 3, 10);
        threads[3].timeline[0] = update(QUuid::createUuid(), berlin(2026, 3, 9, 15),
                                        u"Ask **Dana** about the `staging` credentials"_s, ThreadTurn::mine);
        threads[4].reminder = ThreadReminder::day(2026, 3, 16);
        threads[9].reminder = ThreadReminder::time(berlin(2026, 3, 10, 17));
        return threads;
    }

    QImage grab(const QList<WorkThread>& threads, bool dark) {
        start(threads, tags);
        const OverlayScene scene(*session);
        // The view is built on the local scene and is declared after it, so it is destroyed first.
        ThreadListView view(scene, session->list(), OverlayCommands(*session, focus), focus, preferences);
        view.setPalette(appearance(dark));
        view.setAutoFillBackground(true);
        // The fixed moment keeps texts and styles that depend on time from changing between runs.
        view.setNow(now);
        view.resize(680, 900);
        view.show();
        return view.grab().toImage();
    }

    QList<WorkTag> tags;
    OverlayFocus focus;
};

TEST_F(ThreadListGalleryTest, DrawsTheListInTheLightAndTheDarkAppearance) {
    // QImage::save does not create missing directories, so the folder has to exist before the
    // saves below.
    QDir().mkpath(u"screenshots"_s);
    const QList<WorkThread> threads = variedThreads();
    const QImage light = grab(threads, false);
    const QImage dark = grab(threads, true);
    EXPECT_NE(light, dark);
    EXPECT_TRUE(light.save(u"screenshots/thread-list-light.png"_s));
    EXPECT_TRUE(dark.save(u"screenshots/thread-list-dark.png"_s));
}

} // namespace
} // namespace vorla::testing
