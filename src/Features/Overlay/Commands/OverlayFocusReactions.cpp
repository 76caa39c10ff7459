/*
 * Turns changes of the session and of the focus into focus moves and title handling. A new screen
 * or tool first clears the focus, then a queued run focuses the new surface. Each focus change
 * passes through focusChanged, which ends tag completion and may start a rename.
 */
#include "Features/Overlay/Commands/OverlayFocusReactions.h"

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"

#include <QTimer>

namespace vorla {

OverlayFocusReactions::OverlayFocusReactions(OverlaySession& session, OverlayFocus& focus, Palette palette,
                                             QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_focus(focus)
    , m_palette(std::move(palette))
    , m_context(focusContext())
    , m_focused(focus.field()) {
    connect(&session.navigation(), &ThreadNavigation::notificationOpened, this,
            &OverlayFocusReactions::notificationOpened);
    connect(&session, &OverlaySession::screenChanged, this, &OverlayFocusReactions::screenOrToolChanged);
    connect(&session, &OverlaySession::toolChanged, this, &OverlayFocusReactions::screenOrToolChanged);
    connect(&focus, &OverlayFocus::fieldChanged, this, &OverlayFocusReactions::focusChanged);
}

OverlayFocusReactions::FocusContext OverlayFocusReactions::focusContext() const {
    const std::optional<OverlayTool>& tool = m_session.tool();
    return {m_session.screen(), tool ? std::optional(tool->kind()) : std::nullopt};
}

void OverlayFocusReactions::notificationOpened() {
    if (m_palette.isShown()) {
        m_palette.close();
    }
    m_focus.setField(m_session.screen().kind() == OverlayScreen::Kind::list ? OverlayField::search
                                                                            : OverlayField::status);
}

void OverlayFocusReactions::screenOrToolChanged() {
    const FocusContext context = focusContext();
    // Both the screen and the tool signal arrive here, so one that leaves the pair as it was must
    // not move the focus again.
    if (context == m_context) {
        return;
    }
    m_context = context;
    startFocusTask();
}

void OverlayFocusReactions::startFocusTask() {
    // Two starts in one turn get runs 1 and 2; when the first timer fires it finds 2 and gives up.
    const quint64 run = ++m_focusRun;
    m_focus.setField(std::nullopt);
    QTimer::singleShot(0, this, [this, run] {
        if (run != m_focusRun) {
            return;
        }
        // The focus comes from no field here, a case focusChanged leaves out, so the title to
        // compare with is noted before the surface takes focus.
        if (m_session.screen().kind() == OverlayScreen::Kind::create && !m_session.tool()) {
            m_session.composer().setTitleBeforeEditing(m_session.composer().titleInput().text);
        }
        OverlayCommands(m_session, m_focus).focusCurrentSurface();
    });
}

void OverlayFocusReactions::focusChanged() {
    // Stored before the early return, so that a change skipped under the palette or the date
    // editor still counts as the previous field next time.
    const std::optional<OverlayField> old = std::exchange(m_focused, m_focus.field());
    const std::optional<OverlayField>& now = m_focused;
    if (old == now || m_palette.isShown() || m_session.isShowing(OverlayTool::Panel::dateEditor)) {
        return;
    }
    m_session.tags().resetCompletion(std::nullopt);
    const bool toTitle = now && now->kind == OverlayField::title;
    const bool fromTitle = old && old->kind == OverlayField::title;
    ThreadComposer& composer = m_session.composer();
    if (toTitle && old && m_session.screen().kind() == OverlayScreen::Kind::create) {
        composer.setTitleBeforeEditing(composer.titleInput().text);
    }
    // On the create screen without an open thread there is nothing to rename, so the typed title
    // just stays in the composer.
    if (fromTitle && !toTitle && m_session.thread()) {
        // Leaving the title is no reason to hold the focus: a refused rename says why on the error line
        // and the typed title stays in its field for another try.
        (void)m_session.composerFlows().renameThread();
    }
}

} // namespace vorla
