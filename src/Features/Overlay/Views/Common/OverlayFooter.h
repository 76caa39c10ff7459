#pragma once

#include <QWidget>
#include <functional>

namespace vorla {

class CommandHint;
class OverlayFocus;
class OverlaySession;
class ThreadTagsView;

// The bar at the bottom of the overlay card: the command hints that fit the current screen. On the list
// it starts a thread (or leaves the resolved or snoozed list); on a thread it shows the thread's tags and
// offers a title and resolving; the actions hint is always there.
class OverlayFooter final : public QWidget {
    Q_OBJECT

public:
    OverlayFooter(OverlaySession& session, OverlayFocus& focus, std::function<void()> showActions,
                  QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    OverlaySession& m_session;
    OverlayFocus& m_focus;
    CommandHint* m_leading;
    QWidget* m_spacer;
    ThreadTagsView* m_tags;
    CommandHint* m_addTitle;
    CommandHint* m_resolve;
    CommandHint* m_actions;
};

} // namespace vorla
