#pragma once

#include "LaunchFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QStringList>
#include <optional>
#include <ostream>

namespace vorla {

// The overlay as the running app tells it on the socket the launch fixture names in
// VORLA_TEST_STATE_SOCKET: what the user would see, read at one moment between two of the app's events.
struct OverlayState {
    // The overlay is on screen, as far as the app knows.
    bool shown = false;
    // The overlay's window as a screen reader names it: the screen or tool on show ("Threads", "New
    // thread", the open thread's title, "Reminder editor", "Places", "Add place", "History", "Tags"…).
    QString window;
    // The overlay's window is the app's focus window: keys the X server sends it reach its controls.
    bool keyboard = false;
    // The accessible name of the control that has the keyboard ("Search threads", "Status update",
    // "Thread title", "Reminder expression", "Place value", "Search actions"…) and the text it holds.
    QString focus;
    QString text;
    // The question of the alert on show, else empty.
    QString asking;
    // The actions palette is up.
    bool palette = false;
    // The titles of the threads the list holds, in its order, and the selected one's.
    QStringList listed;
    QString selected;
    // A fade, a panel's entrance or another animation still runs.
    bool animating = false;
    // The hot key presses and toggle requests the app has had since it started, and whether one still waits
    // for the window manager to carry out the last.
    int toggles = 0;
    bool settling = false;

    static OverlayState fromJson(const QJsonObject& object) {
        QStringList listed;
        for (const QJsonValue& title : object.value(u"listed").toArray()) {
            listed.append(title.toString());
        }
        return {.shown = object.value(u"shown").toBool(),
                .window = object.value(u"window").toString(),
                .keyboard = object.value(u"keyboard").toBool(),
                .focus = object.value(u"focus").toString(),
                .text = object.value(u"text").toString(),
                .asking = object.value(u"asking").toString(),
                .palette = object.value(u"palette").toBool(),
                .listed = listed,
                .selected = object.value(u"selected").toString(),
                .animating = object.value(u"animating").toBool(),
                .toggles = object.value(u"toggles").toInt(),
                .settling = object.value(u"settling").toBool()};
    }

    // The app's answer on its socket, once it comes; none while nothing listens there.
    static std::optional<OverlayState> ask(const QString& socketPath) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        QByteArray answer;
        const bool answered = QTest::qWaitFor(
            [&] {
                answer += socket.readAll();
                return answer.endsWith('\n') || socket.state() == QLocalSocket::UnconnectedState;
            },
            timeoutMilliseconds);
        const QJsonDocument document = QJsonDocument::fromJson(answer);
        return answered && document.isObject() ? std::optional(fromJson(document.object())) : std::nullopt;
    }

    friend void PrintTo(const OverlayState& state, std::ostream* out) {
        *out << (state.shown ? "shown" : "hidden") << ", window \"" << state.window.toStdString() << "\", "
             << (state.keyboard ? "with" : "without") << " the keyboard, focus \""
             << state.focus.toStdString() << "\" holding \"" << state.text.toStdString() << "\"";
        if (!state.asking.isEmpty()) {
            *out << ", asking \"" << state.asking.toStdString() << "\"";
        }
        *out << (state.palette ? ", palette up" : "") << ", listed ["
             << state.listed.join(u", ").toStdString() << "], selected \"" << state.selected.toStdString()
             << "\"" << (state.animating ? ", animating" : "") << ", " << state.toggles << " toggles"
             << (state.settling ? ", settling" : "");
    }
};

} // namespace vorla
