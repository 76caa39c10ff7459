/*
 * Provides a ready starting state for tests that need a thread with several Places: the Places are
 * made first, then the threads that hold them, then the session, which has the thread open when a
 * test body begins.
 */
#pragma once

#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"

namespace vorla::testing {

// A session opened on a thread with the saved Places A, B, C, beside one other thread.
class ThreePlacesSessionTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        a = makePlace(QStringLiteral("A"));
        b = makePlace(QStringLiteral("B"));
        c = makePlace(QStringLiteral("C"));
        thread = makeThread(QStringLiteral("Thread"), ThreadTurn::mine, now.addingSeconds(-60), {a, b, c});
        other = makeThread(QStringLiteral("Other"), ThreadTurn::mine, now.addingSeconds(-120));
        start({thread, other});
        session->navigationFlows().openThread(thread.id);
    }

    // Keeps the order of the given list, so one comparison checks both which Places are there and
    // how they are arranged.
    static QStringList labels(const QList<ThreadReference>& places) {
        QStringList result;
        for (const ThreadReference& place : places) {
            result.append(place.label);
        }
        return result;
    }

    ThreadReference a;
    ThreadReference b;
    ThreadReference c;
    WorkThread thread;
    WorkThread other;
};

} // namespace vorla::testing
