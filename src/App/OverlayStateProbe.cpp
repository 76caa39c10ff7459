/*
 * Answers each request on a local socket with a JSON snapshot of the overlay, read from the live
 * widgets and session at that moment. listenIfAsked creates the probe only when the environment
 * names a socket; from then on the probe counts toggleAsked signals, and the socket calls state()
 * for its answer. The snapshot has a short form while nothing is on show and a full one otherwise.
 */
#include "App/OverlayStateProbe.h"

#include "App/OverlayController.h"
#include "App/OverlayPanel.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Views/Alerts/OverlayConfirmationAlerts.h"
#include "Features/Overlay/Views/OverlayView.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vorla {

namespace {

// The casts pick out the text controls; for another kind of control, or for null, the result is
// empty.
QString textOf(const QWidget* control) {
    if (const auto* line = qobject_cast<const QLineEdit*>(control)) {
        return line->text();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) {
        return plain->toPlainText();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(control)) {
        return rich->toPlainText();
    }
    return {};
}

// Searches the window's whole object tree, so an animation without a parent in it goes unnoticed,
// and a paused one does not count as moving.
bool moves(const QWidget& window) {
    const QList<QAbstractAnimation*> animations = window.findChildren<QAbstractAnimation*>();
    return std::ranges::any_of(animations, [](const QAbstractAnimation* animation) {
        return animation->state() == QAbstractAnimation::Running;
    });
}

} // namespace

std::unique_ptr<OverlayStateProbe> OverlayStateProbe::listenIfAsked(OverlayController& overlay) {
    // An unset variable reads as empty, which leaves the caller with a null probe.
    const QString socket = qEnvironmentVariable("VORLA_TEST_STATE_SOCKET");
    return socket.isEmpty() ? nullptr : std::make_unique<OverlayStateProbe>(overlay, socket);
}

OverlayStateProbe::OverlayStateProbe(OverlayController& overlay, const QString& socket)
    : m_overlay(overlay)
    , m_socket(socket, [this] { return QJsonDocument(state()).toJson(QJsonDocument::Compact); }) {
    // The probe is no QObject, so the socket serves as the connection's context and the connection
    // ends with it.
    QObject::connect(&overlay, &OverlayController::toggleAsked, &m_socket, [this] { ++m_toggles; });
}

QJsonObject OverlayStateProbe::state() const {
    QJsonObject state{{QStringLiteral("shown"), m_overlay.isVisible()},
                      {QStringLiteral("toggles"), m_toggles},
                      {QStringLiteral("settling"), m_overlay.isSettlingToggles()}};
    const OverlayPanel* panel = m_overlay.panel();
    const auto* view = panel != nullptr ? qobject_cast<const OverlayView*>(panel->content()) : nullptr;
    const OverlaySession* session = m_overlay.session();
    // These three keys are present in every answer, the others only past this point, so a reader
    // must allow for their absence. The order matters too: panel is dereferenced only once view is
    // known to be non-null, which implies a panel.
    if (view == nullptr || session == nullptr || !panel->isVisible()) {
        return state;
    }
    const QWidget* focused = QApplication::focusWidget();
    const bool keyboard = QApplication::activeWindow() == panel;
    // Focus in another of the program's windows is not the overlay's, so "focus" and "text" are
    // then left empty.
    const bool inPanel = keyboard && focused != nullptr && focused->window() == panel;
    QString asking;
    if (const std::optional<OverlayConfirmation>& confirmation = session->confirmation()) {
        asking = OverlayConfirmationAlerts::question(*confirmation, session->thread()).title;
    }
    QJsonArray listed;
    QString selected;
    for (const ListedThread& row : session->list().matches()) {
        listed.append(row.thread().displayTitle());
        // "selected" stays empty when the selected thread is not among the matches.
        if (row.id() == session->list().selectedID()) {
            selected = row.thread().displayTitle();
        }
    }
    state.insert(QStringLiteral("window"), panel->accessibleName());
    state.insert(QStringLiteral("keyboard"), keyboard);
    state.insert(QStringLiteral("focus"), inPanel ? focused->accessibleName() : QString());
    state.insert(QStringLiteral("text"), inPanel ? textOf(focused) : QString());
    state.insert(QStringLiteral("asking"), asking);
    state.insert(QStringLiteral("palette"), view->actionsPresented());
    state.insert(QStringLiteral("listed"), listed);
    state.insert(QStringLiteral("selected"), selected);
    state.insert(QStringLiteral("animating"), moves(*panel));
    return state;
}

} // namespace vorla
