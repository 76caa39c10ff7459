#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"

#include <QWidget>
#include <functional>

namespace vorla {

class CommandHint;
class OverlayFocus;
class OverlayList;
class OverlayScene;
class TagEditor;
class ThreadComposer;
class ThreadTagsView;

// The bar at the bottom of the overlay card: the command hints that fit the current screen. On the list
// it starts a thread (or leaves the resolved or snoozed list); on a thread it shows the thread's tags and
// offers a title and resolving; the actions hint is always there.
class OverlayFooter final : public QWidget {
    Q_OBJECT

public:
    OverlayFooter(const OverlayScene& scene, const OverlayList& list, const ThreadComposer& composer,
                  const TagEditor& tags, const OverlayCommands& commands, OverlayFocus& focus,
                  std::function<void()> showActions, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    const OverlayScene& m_scene;
    const OverlayList& m_list;
    const ThreadComposer& m_composer;
    OverlayCommands m_commands;
    OverlayFocus& m_focus;
    CommandHint* m_leading;
    QWidget* m_spacer;
    ThreadTagsView* m_tags;
    CommandHint* m_addTitle;
    CommandHint* m_resolve;
    CommandHint* m_actions;
};

} // namespace vorla
