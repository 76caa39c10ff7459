/*
 * Lays out the bar at the overlay's bottom: a leading hint, the tag row or a spacer in the middle,
 * and the hints for title, resolving and actions at the end. One refresh rereads the screen, the
 * query, the composer, the store and the focused field, and sets the hints from them, so it does
 * not matter which signal led to it. The spacer stands apart: it follows the tag row through an
 * event filter.
 */
#include "Features/Overlay/Views/Common/OverlayFooter.h"

#include "DesignSystem/CommandHint.h"
#include "DesignSystem/Spacing.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/Tags/TagCommands.h"
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/ThreadTagsView.h"
#include "Features/Threads/ThreadStore.h"

#include <QEvent>
#include <QHBoxLayout>

namespace vorla {

namespace {
constexpr int barHeight = 28;
constexpr int minimumSpacerWidth = 8;
} // namespace

// The leading and resolve hints start empty because their content depends on the screen and the
// thread; the refresh at the end of the constructor sets what applies. The other two keep the
// content given here.
OverlayFooter::OverlayFooter(const OverlayScene& scene, const OverlayList& list,
                             const ThreadComposer& composer, const TagEditor& tags,
                             const OverlayCommands& commands, OverlayFocus& focus,
                             std::function<void()> showActions, QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_list(list)
    , m_composer(composer)
    , m_commands(commands)
    , m_focus(focus)
    , m_leading(new CommandHint({}, this))
    , m_spacer(new QWidget(this))
    , m_tags(new ThreadTagsView(
          scene, composer, tags, [this] { m_commands.tags().showPicker(); }, this))
    , m_addTitle(new CommandHint({.title = tr("Add title"),
                                  .key = QStringLiteral("⌘T"),
                                  .icon = std::nullopt,
                                  .enabled = true,
                                  .action = [this] { m_focus.setField(OverlayField::title); }},
                                 this))
    , m_resolve(new CommandHint({}, this))
    , m_actions(new CommandHint({.title = tr("Actions"),
                                 .key = QStringLiteral("⌘K"),
                                 .icon = std::nullopt,
                                 .enabled = true,
                                 .action = std::move(showActions)},
                                this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large) +
                               spacing::margins(spacing::vertical, Spacing::medium));
    layout->setSpacing(spacing::points(Spacing::medium));
    layout->addWidget(m_leading);
    // Without a tag row (on the list) the space between the hints stays empty; the tag row shows and hides
    // itself in its own refresh, which may run after the footer's.
    m_spacer->setMinimumWidth(minimumSpacerWidth);
    // Expands to push the trailing hints to the right edge while the tag row, which otherwise
    // takes that room, is hidden.
    m_spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // isHidden tells whether the row itself was hidden; isVisible would also be false merely
    // because the footer is not on screen yet.
    m_spacer->setVisible(m_tags->isHidden());
    m_tags->installEventFilter(this);
    layout->addWidget(m_spacer);
    layout->addWidget(m_tags, 1);
    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(spacing::points(Spacing::large));
    trailing->addWidget(m_addTitle);
    trailing->addWidget(m_resolve);
    trailing->addWidget(m_actions);
    layout->addLayout(trailing);
    // Contents margins count towards a widget's height, so the top and bottom ones are added to
    // leave the hints barHeight.
    setFixedHeight(barHeight + 2 * spacing::points(Spacing::medium));

    // The signals below cover what refresh reads. Anything new it reads needs a signal here too,
    // or the footer keeps showing the old state.
    auto* refresher = new CoalescedRefresh([this] { refresh(); }, this);
    refresher->follow(&scene.stage(), &OverlayStage::screenChanged);
    refresher->follow(&list, &OverlayList::queryChanged);
    refresher->follow(&composer, &ThreadComposer::changed);
    refresher->follow(&scene.store(), &ThreadStore::threadsChanged);
    refresher->follow(&focus, &OverlayFocus::fieldChanged);
    refresh();
}

bool OverlayFooter::eventFilter(QObject* watched, QEvent* event) {
    // These two events come when the row is shown or hidden within its parent, even while the
    // footer is off screen; plain Show and Hide would miss such a change.
    if (watched == m_tags &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        m_spacer->setVisible(m_tags->isHidden());
    }
    // The event is only watched, not consumed, so the tag row still handles it.
    return QWidget::eventFilter(watched, event);
}

void OverlayFooter::refresh() {
    const OverlayScreen& screen = m_scene.stage().screen();
    const bool onList = screen.kind() == OverlayScreen::Kind::list;
    // Resolved or snoozed threads are a side view of the list, so the hint leads back from there
    // instead of offering a new thread.
    if (onList && (m_list.query().showingResolved() || m_list.query().showingSnoozed())) {
        m_leading->setContent({.title = tr("Back to threads"),
                               .key = QStringLiteral("esc"),
                               .icon = ImageResource::vorlaBack(),
                               .enabled = true,
                               .action = [this] { m_commands.back(); }});
    } else if (onList) {
        // Only the title depends on the search: with text typed it reads "Create thread…", without
        // it "New", and the action is the same.
        m_leading->setContent({.title = m_list.searchQuery().isEmpty() ? tr("New") : tr("Create thread…"),
                               .key = QStringLiteral("⌘N"),
                               .icon = std::nullopt,
                               .enabled = true,
                               .action = [this] { m_commands.create(); }});
    }
    // Off the list the hint keeps its last content, unseen; the next refresh on the list replaces
    // it before showing the hint.
    m_leading->setVisible(onList);

    const std::optional<OverlayField>& focused = m_focus.field();
    // Offered only off the list, while the title is empty and its field is not focused. Clicking
    // the hint focuses the title, and the focus signal then leads to a refresh that hides it.
    m_addTitle->setVisible(!onList && m_composer.titleInput().text.isEmpty() &&
                           !(focused && focused->kind == OverlayField::title));

    const std::optional<QUuid> threadID = screen.detailID();
    // There is no thread when the screen has no detail id or when the store finds none for it;
    // both hide the resolve hint below.
    const std::optional<WorkThread> thread =
        threadID ? m_scene.store().thread(*threadID) : std::optional<WorkThread>();
    // Set only with a thread at hand, since the title depends on it: a resolved thread offers
    // "Reopen", another "Resolve".
    if (thread) {
        m_resolve->setContent({.title = thread->isResolved() ? tr("Reopen") : tr("Resolve"),
                               .key = QStringLiteral("⇧⌘↩"),
                               .icon = std::nullopt,
                               .enabled = true,
                               .action = [this] { m_commands.thread().resolve(); }});
    }
    m_resolve->setVisible(thread.has_value());
}

} // namespace vorla
