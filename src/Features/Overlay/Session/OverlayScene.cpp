/*
 * Gives views a read-only window on the session: each getter asks the session at the time of the
 * call, and nothing is cached. The one signal of its own is passed on from the session, while
 * changes of the stage and the status line are signalled by those objects themselves.
 */
#include "Features/Overlay/Session/OverlayScene.h"

#include "Features/Overlay/Session/OverlaySession.h"

namespace vorla {

// Only a reference to the session is kept, so the session must outlive every use of the getters.
OverlayScene::OverlayScene(const OverlaySession& session, QObject* parent)
    : QObject(parent)
    , m_session(session) {
    connect(&session, &OverlaySession::presentationRevisionChanged, this,
            &OverlayScene::presentationRevisionChanged);
}

const OverlayStage& OverlayScene::stage() const {
    return m_session.stage();
}

const OverlayStatusLine& OverlayScene::status() const {
    return m_session.status();
}

qint64 OverlayScene::presentationRevision() const {
    return m_session.presentationRevision();
}

const std::shared_ptr<ThreadDateEditor>& OverlayScene::dateEditor() const {
    return m_session.dateEditor();
}

const std::shared_ptr<TagPicker>& OverlayScene::tagPicker() const {
    return m_session.tagPicker();
}

const ThreadStore& OverlayScene::store() const {
    return m_session.store();
}

const OverlaySessionServices::Clock& OverlayScene::clock() const {
    // Part of the session's own services, so the reference lasts as long as the session.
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
