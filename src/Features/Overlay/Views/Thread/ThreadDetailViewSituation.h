#pragma once

#include <QString>

namespace vorla {

class OverlayScene;
class ThreadComposer;
class ThreadNavigation;

// What the thread pane shows for the session's screen: which header extras and which of the composer, the
// resolved banner and the timeline. A thread's screen whose thread is gone offers nothing to act on.
struct ThreadDetailViewSituation {
    enum class Below { composer, resolvedBanner, goneNotice };

    bool hasThread = false;
    QString titlePlaceholder;
    // Shown instead of the editor while the title is empty and unfocused.
    QString titleLabel;
    bool titleLabelIsSecondary = false;
    bool showsBack = false;
    bool showsBadge = false;
    Below below = Below::composer;
    bool showsTimeline = false;
    bool showsDelete = false;

    static ThreadDetailViewSituation of(const OverlayScene& scene, const ThreadComposer& composer,
                                        const ThreadNavigation& navigation);
};

} // namespace vorla
