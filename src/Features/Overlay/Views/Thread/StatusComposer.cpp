/*
 * Builds the form for writing a status update: the turn options and save hint on top, the text
 * editor, a folding list of earlier updates, and a row that tells of pending place changes. The
 * widget keeps no draft of its own. Input leaves through the commands, and the signals of the
 * composer, stage, places editor and store lead back to refresh, which presents their current
 * state again. The parts must exist before the first refresh, and the top bar and places row are
 * later found by object name.
 */
#include "Features/Overlay/Views/Thread/StatusComposer.h"

#include "DesignSystem/ClippingBox.h"
#include "DesignSystem/CommandHint.h"
#include "DesignSystem/DeferredRemoval.h"
#include "DesignSystem/HeightMotion.h"
#include "DesignSystem/MarkdownText.h"
#include "DesignSystem/Motion.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/Places/PlaceCommands.h"
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"
#include "Features/Overlay/Views/Common/StatusTextEditor.h"
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"
#include "Features/Overlay/Views/Thread/PlacesUpdatedIndicator.h"
#include "Features/Overlay/Views/Thread/ResponsibilitySelector.h"
#include "Features/Overlay/Views/Thread/StatusComposerOption.h"
#include "Features/Overlay/Views/Thread/StatusComposerText.h"
#include "Features/Overlay/Views/Thread/ThreadTimelineDayHeading.h"
#include "Features/Overlay/Views/Thread/ThreadTimelineRows.h"
#include "Features/Threads/ThreadStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vorla {

namespace {

constexpr std::chrono::milliseconds accumulatedSpringResponse{240};

// Empty when the screen shows no existing thread or the stage has none to give, as for a new
// thread. The label, order and colour of the options all depend on this saved turn, which may
// differ from the one chosen in the composer.
std::optional<ThreadTurn> currentTurn(const OverlayScene& scene) {
    const std::optional<WorkThread> thread =
        scene.stage().screen().detailID() ? scene.stage().thread() : std::nullopt;
    return thread ? std::optional(thread->currentTurn()) : std::nullopt;
}

// A strip one pixel high, in the parent's coordinates and across its full width. QRect::bottom()
// is the last row inside the rectangle: for a widget at y 0 with height 40 it is 39, so the strip
// lies at 40.
QRect below(const QWidget& widget) {
    return {0, widget.geometry().bottom() + 1, widget.parentWidget()->width(), 1};
}

} // namespace

StatusComposer::StatusComposer(const OverlayScene& scene, const ThreadComposer& composer,
                               const PlacesEditor& places, const OverlayCommands& commands,
                               OverlayFocus& focus, QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_composer(composer)
    , m_places(places)
    , m_commands(commands)
    , m_focus(focus) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(makeTopBar());

    // The editor shows the composer's status input and sends edits back through the thread
    // command, so the draft has a single home. Pasted text is first offered to the places command
    // as a possible thread link.
    m_editor = new StatusTextEditor(
        TextInputBinding::of(
            composer, &ThreadComposer::statusInput,
            [this](const OverlayTextInput& input) { m_commands.thread().setStatusInput(input); },
            &ThreadComposer::changed),
        [this](const QString& text) { return m_commands.places().pasteThreadLink(text); });
    m_editor->setAccessibleName(QStringLiteral("Status update"));
    m_editor->setAccessibleDescription(QStringLiteral(
        "Markdown is supported. Enter saves. Shift-Enter adds a line. Tab changes responsibility."));
    auto* editorBox = new QVBoxLayout;
    editorBox->setContentsMargins(spacing::margins(Spacing::large));
    editorBox->addWidget(m_editor);
    layout->addLayout(editorBox);

    m_accumulated = new QWidget;
    m_accumulatedLayout = new QVBoxLayout(m_accumulated);
    m_accumulatedLayout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large) +
                                            spacing::margins(spacing::vertical, Spacing::medium));
    m_accumulatedLayout->setSpacing(0);
    // refreshAccumulatedUpdates reaches this box as the parent of m_accumulated, so the content
    // must stay directly inside it. The motion changes the height of the box, not of the content.
    // It starts hidden, which makes the first opening grow from 0.
    auto* accumulatedBox = new ClippingBox(m_accumulated);
    accumulatedBox->hide();
    m_accumulatedMotion = new HeightMotion(*accumulatedBox, MotionCurve::spring(accumulatedSpringResponse));
    layout->addWidget(accumulatedBox);

    m_placesRow = new CommandHint({.title = QStringLiteral("Places have pending changes"),
                                   .key = QStringLiteral("⌘P"),
                                   .icon = std::nullopt,
                                   .enabled = true,
                                   .action = [this] { m_commands.places().showPlaces(); }});
    m_placesRow->setToolTip(
        QStringLiteral("Open Places. Changes stay in this draft until you save the update."));
    auto* placesBox = new QHBoxLayout;
    placesBox->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large) +
                                  spacing::margins(spacing::vertical, Spacing::xSmall));
    placesBox->addWidget(m_placesRow);
    placesBox->addStretch();
    auto* placesHolder = new QWidget;
    // refresh and paintEvent look the holder up by this name and use the result unchecked, so the
    // name must stay the same in all three places.
    placesHolder->setObjectName(QStringLiteral("placesRow"));
    placesHolder->setLayout(placesBox);
    layout->addWidget(placesHolder);

    auto* refresher = new CoalescedRefresh([this] { refresh(); }, this);
    refresher->follow(&composer, &ThreadComposer::changed);
    refresher->follow(&scene.stage(), &OverlayStage::screenChanged);
    refresher->follow(&places, &PlacesEditor::changed);
    refresher->follow(&scene.store(), &ThreadStore::threadsChanged);
    // The signals only report later changes, so the first state has to be filled in here.
    refresh();
}

QWidget* StatusComposer::makeTopBar() {
    auto* bar = new QWidget;
    // paintEvent finds the bar by this name to paint its fill and divider.
    bar->setObjectName(QStringLiteral("topBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large) +
                               spacing::margins(spacing::vertical, Spacing::medium));
    layout->setSpacing(spacing::points(Spacing::small));

    m_selector = new ResponsibilitySelector(ResponsibilitySelector::Movement::slides);
    m_selector->setAccessibleName(QStringLiteral("Responsibility after saving"));
    overlayAccessibility::setRole(*m_selector, QAccessible::Grouping);
    m_selector->setToolTip(QStringLiteral("Choose responsibility for this update. Tab also switches it."));
    auto* options = new QHBoxLayout(m_selector);
    options->setContentsMargins(spacing::margins(Spacing::xxSmall));
    options->setSpacing(spacing::points(Spacing::xxxSmall));
    for (const ThreadTurn turn : allThreadTurns) {
        auto* option = new StatusComposerOption(turn);
        // The index is the option's position in m_options, which never changes after this loop.
        // refresh reorders the options only in the layout, so a click still reaches the right
        // turn.
        const int index = static_cast<int>(m_options.size());
        connect(option, &QAbstractButton::clicked, this, [this, index] { choose(index); });
        m_options.append(option);
        options->addWidget(option);
    }
    layout->addWidget(m_selector);

    m_tabHint = new QLabel(QStringLiteral("Tab to switch"));
    m_tabHint->setFont(VorlaFont::system(11));
    layout->addWidget(m_tabHint);
    layout->addStretch();
    // The hint starts disabled and without an action; refresh gives it both once the commands can
    // be asked whether saving is possible.
    m_saveHint = new CommandHint({.title = QStringLiteral("Save"),
                                  .key = QStringLiteral("↩"),
                                  .icon = std::nullopt,
                                  .enabled = false,
                                  .action = {}});
    layout->addWidget(m_saveHint);
    return bar;
}

// A click on the turn already chosen sends no command, but the focus still goes to the status
// field, so typing can go on after either kind of click.
void StatusComposer::choose(int turnIndex) {
    const ThreadTurn turn = m_options.at(turnIndex)->turn();
    if (m_composer.turn() != turn) {
        m_commands.thread().setTurn(turn);
    }
    m_focus.setField(OverlayField::status);
}

void StatusComposer::setNow(Date now) {
    m_now = now;
    // Within this view the time only decides the wording of the day headings, so the rest need not
    // be refreshed.
    refreshAccumulatedUpdates();
}

void StatusComposer::refresh() {
    const std::optional<ThreadTurn> current = currentTurn(m_scene);
    // The cast relies on makeTopBar giving the selector a QHBoxLayout.
    auto* options = static_cast<QHBoxLayout*>(m_selector->layout());
    const QList<ThreadTurn> order = StatusComposerText::optionOrder(current);
    for (StatusComposerOption* option : m_options) {
        const ThreadTurn turn = option->turn();
        // Taking an option out of the layout leaves it a child of the selector, so it is moved and
        // not rebuilt. To turn A, B into B, A, A is taken out and put at 1, then B is taken out
        // and put at 0. A turn missing from the order would give -1, which Qt treats as the end.
        options->removeWidget(option);
        options->insertWidget(static_cast<int>(order.indexOf(turn)), option);
        option->present(StatusComposerText::responsibilityLabel(turn, current), m_composer.turn() == turn,
                        StatusComposerText::selectionColor(turn, current, palette()));
    }
    // This must follow the loop, because the selector asks the options which of them is selected
    // and in what colour.
    m_selector->showSelection();
    ThreadDetailControlsStyle::setTextColor(*m_tabHint, VorlaColor::secondaryLabel(palette()));
    m_saveHint->setContent(
        {.title = QStringLiteral("Save"),
         .key = QStringLiteral("↩"),
         .icon = std::nullopt,
         .enabled = m_commands.thread().canSave(),
         .action = [this] { m_commands.thread().save(ThreadCommands::Dismissal::keepOpen); }});
    m_editor->setPlaceholderText(StatusComposerText::placeholder(
        m_composer.reopening(), m_scene.stage().screen().kind() == OverlayScreen::Kind::create));
    findChild<QWidget*>(QStringLiteral("placesRow"))->setVisible(m_places.hasPlacesChanges());
    refreshAccumulatedUpdates();
    update();
}

// Rebuilds the list of updates gathered since, and opens or closes its box. There is something to
// show only for an existing thread while the composer is changing its responsibility. The rows are
// made anew on each call, except while closing, when the old ones are kept until the box is shut.
void StatusComposer::refreshAccumulatedUpdates() {
    const std::optional<WorkThread> thread =
        m_scene.stage().screen().detailID() ? m_scene.stage().thread() : std::nullopt;
    const QList<ThreadEvent::Update> updates = thread && m_composer.isChangingResponsibility()
                                                   ? thread->accumulatedUpdates()
                                                   : QList<ThreadEvent::Update>();
    QWidget* box = m_accumulated->parentWidget();
    // isVisibleTo tells whether the box itself is hidden, even while the whole composer is off
    // screen; isVisible would then be false and make an open box look closed.
    const bool wasShown = box->isVisibleTo(this);
    const bool closing = m_accumulatedMotion->destination() == 0;
    if (updates.isEmpty() && wasShown) {
        // The updates stay in sight while the box closes over them.
        if (!closing) {
            // Rows and box go only when the motion has ended. A refresh that comes during the
            // closing finds the destination already 0 and leaves the running motion alone instead
            // of starting it over.
            m_accumulatedMotion->run(box->height(), 0, [this, box] {
                deferredRemoval::clear(*m_accumulatedLayout);
                box->hide();
            });
        }
        return;
    }
    deferredRemoval::clear(*m_accumulatedLayout);
    if (updates.isEmpty()) {
        return;
    }
    // A box that is already open, or opening, is left to its motion. One caught while closing at a
    // height of 60 turns round from 60, while a hidden one starts at 0.
    if (!wasShown || closing) {
        m_accumulatedMotion->run(wasShown ? box->height() : 0);
    }
    box->show();
    const Calendar calendar = m_scene.clock().calendar();
    const QColor secondary = VorlaColor::secondaryLabel(palette());
    // Runs from the last update to the first, so the end of the list stands on top. The index is
    // signed, so it can fall to -1 and end the loop.
    for (qsizetype index = updates.size() - 1; index >= 0; --index) {
        const ThreadEvent::Update& update = updates.at(index);
        const bool first = index == updates.size() - 1;
        // The entry at index + 1 is the one just placed above. For updates on Monday 9:00, Tuesday
        // 10:00 and Tuesday 15:00, the rows are 15:00 under a Tuesday heading, 10:00 without one,
        // and 9:00 under a Monday heading. Testing first before the dates keeps index + 1 from
        // passing the end of the list.
        if (first || !calendar.isDateInSameDay(update.timestamp, updates.at(index + 1).timestamp)) {
            m_accumulatedLayout->addSpacing(first ? 0 : spacing::points(Spacing::medium));
            m_accumulatedLayout->addWidget(new ThreadTimelineDayHeading(
                ThreadTimelineRows::dayLabel(update.timestamp, m_now, calendar)));
            m_accumulatedLayout->addSpacing(spacing::points(Spacing::xxSmall));
        }
        // Made without a parent; adding it to the layout below gives it to m_accumulated.
        auto* entry = new QWidget;
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(spacing::margins(spacing::vertical, Spacing::xSmall));
        row->setSpacing(spacing::points(Spacing::small));
        auto* time = new QLabel(calendar.shortTime(update.timestamp));
        time->setFont(VorlaFont::monospaced(12));
        // Read aloud, and shown on hovering, as the whole date and time rather than the bare hour.
        const QString moment = ThreadDetailControlsStyle::fullDateTime(update.timestamp, calendar);
        time->setToolTip(moment);
        time->setAccessibleName(moment);
        ThreadDetailControlsStyle::setTextColor(*time, secondary);
        // Aligned to the top so the time stays by the first line when the text wraps. The text
        // alone has a stretch factor and takes the remaining width.
        row->addWidget(time, 0, Qt::AlignTop);
        auto* text = new MarkdownText(update.text);
        text->setFont(VorlaFont::system(14));
        text->openLink = openLink;
        row->addWidget(text, 1);
        if (update.previousPlaces) {
            row->addWidget(new PlacesUpdatedIndicator, 0, Qt::AlignTop);
        }
        m_accumulatedLayout->addWidget(entry);
    }
}

void StatusComposer::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // Colours are handed to the options, hint and rows as fixed values, so a new palette means
        // presenting them all again.
        refresh();
    }
}

void StatusComposer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = VorlaColor::subtleFill(palette());
    const QColor divider = VorlaColor::divider(palette());
    // The clip keeps the square top bar fill and the dividers, which run the full width, inside
    // the rounded corners of the panel.
    painter.setClipPath(RoundedShape::path(QRectF(rect()), CornerRadius::panel));
    RoundedShape::fill(painter, rect(), CornerRadius::panel, fill);
    const QWidget* topBar = findChild<QWidget*>(QStringLiteral("topBar"));
    // The same fill goes on again over the panel's, and once more behind the selector, so the
    // order matters: a later layer lies on top of the earlier ones.
    painter.fillRect(topBar->geometry(), fill);
    painter.fillRect(below(*topBar), divider);
    const QWidget* placesRow = findChild<QWidget*>(QStringLiteral("placesRow"));
    if (placesRow->isVisible()) {
        // The divider takes the holder's own top row of pixels, and is left out with the row when
        // no place changes are pending.
        painter.fillRect(QRect(0, placesRow->geometry().top(), width(), 1), divider);
    }
    // The selector's geometry is relative to the top bar, so the bar's position is added to get
    // this widget's coordinates. For a selector at (16, 8) in a bar at (0, 0) it stays (16, 8).
    RoundedShape::fill(painter, m_selector->geometry().translated(topBar->pos()), CornerRadius::row, fill);
    painter.setClipping(false);
    // The border comes last and unclipped, so the fills and dividers that reach the edge do not
    // cover it.
    RoundedShape::strokeInside(painter, rect(), CornerRadius::panel, VorlaColor::border(palette()));
}

} // namespace vorla
