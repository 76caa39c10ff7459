/*
 * Gives views a read-only window on the session: each getter asks the session at the time of the
 * call, and the session's change signals are passed on under the same names. Nothing is cached, so
 * a view that reads a getter from a slot gets the session's present value. The session is held by
 * reference and must outlive the use of this object.
 */
#include "Features/Overlay/Commands/OverlayScene.h"

#include "Features/Overlay/Session/OverlaySession.h"

namespace vorla {

OverlayScene::OverlayScene(const OverlaySession& session, QObject* parent)
    : QObject(parent)
    , m_session(session) {
    // Signals are connected straight to signals and carry no value, so a receiver has to call the
    // matching getter.
    connect(&session, &OverlaySession::screenChanged, this, &OverlayScene::screenChanged);
    connect(&session, &OverlaySession::toolChanged, this, &OverlayScene::toolChanged);
    connect(&session, &OverlaySession::confirmationChanged, this, &OverlayScene::confirmationChanged);
    connect(&session, &OverlaySession::errorChanged, this, &OverlayScene::errorChanged);
    connect(&session, &OverlaySession::noticeChanged, this, &OverlayScene::noticeChanged);
    connect(&session, &OverlaySession::presentationRevisionChanged, this,
            &OverlayScene::presentationRevisionChanged);
}

const OverlayScreen& OverlayScene::screen() const {
    return m_session.screen();
}

// Returned by value, so a caller may keep it across later session changes, unlike the references
// most getters return.
std::optional<WorkThread> OverlayScene::thread() const {
    return m_session.thread();
}

const std::optional<OverlayTool>& OverlayScene::tool() const {
    return m_session.tool();
}

bool OverlayScene::isToolOpen(OverlayTool::Kind kind) const {
    return m_session.isToolOpen(kind);
}

bool OverlayScene::isShowing(OverlayTool::Panel panel) const {
    return m_session.isShowing(panel);
}

const std::optional<OverlayConfirmation>& OverlayScene::confirmation() const {
    return m_session.confirmation();
}

const std::optional<QString>& OverlayScene::error() const {
    return m_session.error();
}

const std::optional<OverlayNotice>& OverlayScene::notice() const {
    return m_session.notice();
}

qint64 OverlayScene::presentationRevision() const {
    return m_session.presentationRevision();
}

// A caller that needs the editor after its tool closes must copy the shared_ptr; keeping the
// reference does not extend the editor's life.
const std::shared_ptr<ThreadDateEditor>& OverlayScene::dateEditor() const {
    return m_session.dateEditor();
}

const std::shared_ptr<TagPicker>& OverlayScene::tagPicker() const {
    return m_session.tagPicker();
}

// No signal of the store is forwarded here, so a view following threads or tags connects to the
// store itself.
const ThreadStore& OverlayScene::store() const {
    return m_session.store();
}

const OverlaySessionServices::Clock& OverlayScene::clock() const {
    return m_session.services().clock;
}

const AppPreferences& OverlayScene::preferences() const {
    return m_session.services().preferences;
}

const PlacePageTitles& OverlayScene::pageTitles() const {
    return m_session.services().pageTitles;
}

const LoadFavicon& OverlayScene::loadFavicon() const {
    return m_session.services().loadFavicon;
}

} // namespace vorla
