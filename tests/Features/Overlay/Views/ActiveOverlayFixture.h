#pragma once

#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Views/OverlayView.h"
#include "Features/Settings/AppPreferences.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace vorla::testing {

// A key as the user presses it, Ctrl standing for Command.
struct Keystroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The overlay's whole view over a session, active on the offscreen display, so that every key goes
// through its key monitor and router to the control that has the keyboard.
class ActiveOverlayTest : public OverlaySessionTest {
protected:
    void build(const QList<WorkThread>& threads) {
        // The view of the session before goes first: it holds on to that session.
        view.reset();
        start(threads);
        view = std::make_unique<OverlayView>(*session, preferences);
        view->resize(700, 540);
        view->show();
        QApplication::setActiveWindow(view.get());
        settle();
    }

    // Queued focus moves and coalesced refreshes have run.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    static QWidget* keyboardHolder() {
        settle();
        return QApplication::focusWidget();
    }

    static void press(const Keystroke& stroke) {
        QWidget* holder = keyboardHolder();
        ASSERT_NE(holder, nullptr) << "no control has the keyboard";
        QTest::keyClick(holder, stroke.key, stroke.modifiers);
        settle();
    }

    static void press(const QList<Keystroke>& strokes) {
        for (const Keystroke& stroke : strokes) {
            press(stroke);
        }
    }

    static void type(const QString& text) {
        QWidget* holder = keyboardHolder();
        ASSERT_NE(holder, nullptr) << "no control has the keyboard";
        QTest::keyClicks(holder, text);
        settle();
    }

    // The overlay hidden and shown again with its session kept, as the overlay controller does within the
    // minute or while the session holds unfinished work.
    void hideAndShow() {
        view->hide();
        settle();
        view->show();
        QApplication::setActiveWindow(view.get());
        view->setFocus(Qt::ActiveWindowFocusReason);
        settle();
    }

    std::unique_ptr<OverlayView> view;
};

} // namespace vorla::testing
