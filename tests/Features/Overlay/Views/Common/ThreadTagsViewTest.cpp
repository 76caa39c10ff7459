/*
 * Tests the row of tag pills in the thread footer against a live session. Each test starts a
 * session with given threads and tags, moves through it with the navigation flows, and reads the
 * pills back as texts, as accessible names or by clicking them. The row catches up with changes
 * through the event loop, so pending events are processed before it is read.
 */
#include "Features/Overlay/Views/Common/ThreadTagsView.h"

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/TagFlows.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

class ThreadTagsViewTest : public OverlaySessionTest {
protected:
    // The order matters: the scene is built on the session that start() creates, and the view on
    // both. Footer and view are 400 pixels wide, which gives the scrolling test a fixed width to
    // overflow.
    void show(const QList<WorkThread>& threads, const QList<WorkTag>& tags = {}) {
        start(threads, tags);
        scene = std::make_unique<OverlayScene>(*session);
        view = new ThreadTagsView(
            *scene, session->composer(), session->tags(), [this] { ++edits; }, &footer);
        view->resize(400, 40);
        footer.resize(400, 40);
        footer.show();
    }

    // The pills' texts, left to right, once the row has caught up with the changes made so far.
    QStringList pills() const {
        QCoreApplication::processEvents();
        return view->pillTexts();
    }

    // Asks whether the row itself was hidden, which does not depend on the state of its parents.
    bool hidden() const {
        QCoreApplication::processEvents();
        return view->isHidden();
    }

    // The pills as a screen reader names them, left to right.
    QStringList spokenPills() const {
        QCoreApplication::processEvents();
        QStringList names;
        for (const QAbstractButton* pill : view->findChildren<QAbstractButton*>()) {
            // Buttons that exist but are not shown are skipped, so only pills a user could reach
            // are counted.
            if (pill->isVisibleTo(view)) {
                names.append(pill->accessibleName());
            }
        }
        return names;
    }

    WorkTag zeta{QUuid::createUuid(), u"zeta"_s};
    WorkTag alpha{QUuid::createUuid(), u"alpha"_s};
    WorkThread plain = makeThread(u"Plain"_s, ThreadTurn::mine, now.addingSeconds(-60));
    // The tag ids are deliberately out of alphabetical order, so sorting them by mistake would
    // show.
    WorkThread tagged =
        makeThread(u"Tagged"_s, ThreadTurn::mine, now.addingSeconds(-60), {}, {zeta.id, alpha.id});
    int edits = 0;
    // Members are destroyed in reverse order, so the footer, and with it the view it owns, goes
    // before the scene the view was built on.
    std::unique_ptr<OverlayScene> scene;
    QWidget footer;
    ThreadTagsView* view = nullptr;
};

TEST_F(ThreadTagsViewTest, AnUntaggedThreadOffersATagAndTheFirstTagReplacesTheOffer) {
    show({plain});
    EXPECT_TRUE(hidden()) << "the list shows no tag row";
    session->navigationFlows().openThread(plain.id);
    EXPECT_EQ(pills(), QStringList{u"+ Add tag"_s});
    EXPECT_EQ(spokenPills(), QStringList{u"Add tag"_s});

    // Written straight to the store, past the session's flows, so the row has to follow the
    // store's own changes.
    ASSERT_TRUE(store->addTags(plain.id, {u"ops"_s}));
    EXPECT_EQ(pills(), QStringList{u"#ops"_s});
    EXPECT_EQ(spokenPills(), QStringList{u"Tag ops, edit tags"_s});
}

TEST_F(ThreadTagsViewTest, AThreadKeepsItsOwnTagOrderAndANewThreadSortsItsTagsOnce) {
    show({tagged}, {zeta, alpha});
    session->navigationFlows().openThread(tagged.id);
    EXPECT_EQ(pills(), (QStringList{u"#zeta"_s, u"#alpha"_s}));

    session->navigationFlows().goBack();
    session->navigationFlows().createThread();
    // "mid" is chosen here and typed again in the title below, yet must appear once. The result is
    // sorted, so "mid" comes before "zeta" although the title names them the other way round.
    ASSERT_TRUE(session->tagFlows().toggleTag(u"mid"_s));
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Plan #zeta #mid"_s));
    EXPECT_EQ(pills(), (QStringList{u"#mid"_s, u"#zeta"_s}));
}

TEST_F(ThreadTagsViewTest, EveryPillRunsTheEditAction) {
    show({tagged, plain}, {zeta, alpha});
    for (const WorkThread& thread : {tagged, plain}) {
        session->navigationFlows().openThread(thread.id);
        // The pills for the newly opened thread must be in place before they are looked up and
        // clicked.
        QCoreApplication::processEvents();
        for (QAbstractButton* pill : view->findChildren<QAbstractButton*>()) {
            if (pill->isVisibleTo(view)) {
                QTest::mouseClick(pill, Qt::LeftButton);
            }
        }
    }
    // Two tag pills on the tagged thread and the single "Add tag" pill on the plain one.
    EXPECT_EQ(edits, 3);
}

TEST_F(ThreadTagsViewTest, ManyTagsScrollSidewaysWithoutAScrollBar) {
    QList<WorkTag> many;
    WorkThread crowded = plain;
    // Thirty pills cannot fit into 400 pixels, so the row must gain scroll range instead of
    // wrapping or growing higher.
    for (int index = 0; index < 30; ++index) {
        many.append({QUuid::createUuid(), u"tag%1"_s.arg(index)});
        crowded.tagIDs.append(many.last().id);
    }
    show({crowded}, many);
    session->navigationFlows().openThread(crowded.id);
    QCoreApplication::processEvents();
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_LE(view->height(), 40) << "one row of pills";
}

TEST_F(ThreadTagsViewTest, ADeletedThreadShowsNoTagRow) {
    show({tagged, plain}, {zeta, alpha});
    session->navigationFlows().openThread(tagged.id);
    ASSERT_FALSE(hidden());
    // The thread is removed while it is open, so the row loses its subject without any navigation.
    deleteFromStore(tagged.id);
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(pills().isEmpty());
}

} // namespace
} // namespace vorla::testing
