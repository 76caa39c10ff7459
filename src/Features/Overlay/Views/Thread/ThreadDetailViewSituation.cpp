/*
 * Works out what the thread pane shows from the stage's thread, the composer and the visits,
 * without changing any of them. The back arrow depends on the visits alone, so it is settled
 * before the cases with and without a thread part ways.
 */
#include "Features/Overlay/Views/Thread/ThreadDetailViewSituation.h"

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlayScene.h"

namespace vorla {

ThreadDetailViewSituation ThreadDetailViewSituation::of(const OverlayScene& scene,
                                                        const ThreadComposer& composer,
                                                        const ThreadNavigation& navigation) {
    ThreadDetailViewSituation situation;
    situation.showsBack = !navigation.threadVisits().isEmpty();
    const std::optional<WorkThread> thread = scene.stage().thread();
    // Having no thread covers both a new thread and one that is gone; canCompose() tells the two
    // apart.
    if (!thread) {
        situation.titlePlaceholder = QStringLiteral("Title (optional)");
        situation.titleLabel = QStringLiteral("New Thread");
        situation.titleLabelIsSecondary = true;
        // A deleted thread cannot be reopened: offering the banner's button would act on nothing.
        situation.below = composer.canCompose() ? Below::composer : Below::goneNotice;
        return situation;
    }
    situation.hasThread = true;
    situation.titlePlaceholder = thread->displayTitle();
    situation.titleLabel = thread->displayTitle();
    situation.showsBadge = !thread->isResolved();
    situation.below = composer.canCompose() ? Below::composer : Below::resolvedBanner;
    situation.showsTimeline = true;
    // Deleting is offered for a resolved thread, and withdrawn as soon as its reopening is under
    // way.
    situation.showsDelete = thread->isResolved() && !composer.reopening();
    return situation;
}

} // namespace vorla
