#include "Features/Overlay/Views/Thread/ThreadDetailViewSituation.h"

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"

namespace vorla {

ThreadDetailViewSituation ThreadDetailViewSituation::of(const OverlaySession& session) {
    ThreadDetailViewSituation situation;
    situation.showsBack = !session.navigation().threadVisits().isEmpty();
    const std::optional<WorkThread> thread = session.thread();
    if (!thread) {
        situation.titlePlaceholder = QStringLiteral("Title (optional)");
        situation.titleLabel = QStringLiteral("New Thread");
        situation.titleLabelIsSecondary = true;
        // A deleted thread cannot be reopened: offering the banner's button would act on nothing.
        situation.below = session.composer().canCompose() ? Below::composer : Below::goneNotice;
        return situation;
    }
    situation.hasThread = true;
    situation.titlePlaceholder = thread->displayTitle();
    situation.titleLabel = thread->displayTitle();
    situation.showsBadge = !thread->isResolved();
    situation.below = session.composer().canCompose() ? Below::composer : Below::resolvedBanner;
    situation.showsTimeline = true;
    situation.showsDelete = thread->isResolved() && !session.composer().reopening();
    return situation;
}

} // namespace vorla
