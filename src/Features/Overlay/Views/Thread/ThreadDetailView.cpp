/*
 * Builds the pane's widgets once, in the constructor, and afterwards changes only what they show.
 * Changes in the session, the store, the focus, the preferences and the palette end in refresh(),
 * which asks ThreadDetailViewSituation what belongs on the screen and sets visibility, texts,
 * colours and icons to match. Clicks go the other way, as calls on the commands, and come back as
 * such changes. The pane also binds its title and status editors to the shared focus object, and
 * has to give them up once, on retirement or at the latest in the destructor.
 */
#include "Features/Overlay/Views/Thread/ThreadDetailView.h"

#include "DesignSystem/CornerRadius.h"
#include "DesignSystem/DeferredRemoval.h"
#include "DesignSystem/HeightMotion.h"
#include "DesignSystem/ImageResource.h"
#include "DesignSystem/ImageView.h"
#include "DesignSystem/MarkdownText.h"
#include "DesignSystem/Motion.h"
#include "DesignSystem/SlimScrollBar.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"
#include "Features/Overlay/Views/Common/StatusTextEditor.h"
#include "Features/Overlay/Views/Common/TagSuggestionAnchor.h"
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"
#include "Features/Overlay/Views/Thread/SavedResponsibilityBadge.h"
#include "Features/Overlay/Views/Thread/StatusComposer.h"
#include "Features/Overlay/Views/Thread/ThreadDetailControls.h"
#include "Features/Overlay/Views/Thread/ThreadDetailViewSituation.h"
#include "Features/Overlay/Views/Thread/ThreadTimelineView.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/KeyGlyphs.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorla {

namespace {

// The back arrow is set in a 22-point font, and the banner's and the delete button's images in the 13- and
// 12-point fonts of their texts.
constexpr int backSide = 22;
constexpr int bannerImageSide = 13;
constexpr int deleteImageSide = 12;
constexpr std::chrono::milliseconds timelineSpringResponse{240};

// Made without a parent: the layout it is added to hands it to the widget that owns the layout.
// Like the pane itself, the button takes no focus, so a click leaves the keyboard in the text
// field. The style sheet drops border and padding so that the text lines up with what stands above
// and below it.
QPushButton* plainButton(const QString& text, int points) {
    auto* button = new QPushButton(text);
    button->setFlat(true);
    button->setFont(VorlaFont::system(points));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; }"));
    return button;
}

} // namespace

// The refresh object is made before the child widgets, while refresh() uses those widgets without
// null checks. That is why the connections and the first call of refresh() come at the end, when
// every child exists.
ThreadDetailView::ThreadDetailView(const OverlayScene& scene, Features features,
                                   const OverlayCommands& commands, OverlayFocus& focus,
                                   AppPreferences& preferences, QWidget* parent)
    : QScrollArea(parent)
    , m_scene(scene)
    , m_features(features)
    , m_commands(commands)
    , m_preferences(preferences)
    , m_focus(focus)
    , m_wasExpanded(features.history.updatesExpanded())
    , m_refresh(new CoalescedRefresh([this] { refresh(); }, this)) {
    setFrameShape(QFrame::NoFrame);
    // A click on the pane's chips and text leaves the keyboard with the field the user writes in.
    setFocusPolicy(Qt::NoFocus);
    // The content follows the viewport's width, so long text wraps. With the horizontal bar
    // switched off below, anything that stayed wider would be cut off.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    slimScrollBar::apply(*verticalScrollBar());
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(spacing::margins(Spacing::large));
    layout->setSpacing(spacing::points(Spacing::large));
    layout->addWidget(makeHeader());
    m_composer = new StatusComposer(scene, features.composer, features.places, commands, focus);
    layout->addWidget(m_composer);
    layout->addWidget(makeBanner());
    m_goneNotice = new QLabel(QStringLiteral("This thread no longer exists."));
    m_goneNotice->setFont(VorlaFont::system(13));
    layout->addWidget(m_goneNotice);
    m_timeline = new ThreadTimelineView(scene, features.history);
    m_timeline->openLink = [this](const QUrl& url) { m_commands.thread().openStatusLink(url); };
    m_timelineMotion = new HeightMotion(*m_timeline, MotionCurve::spring(timelineSpringResponse));
    // Links in the composer take the same route as the timeline's. The timeline's handler has to
    // be set first, or the composer would be given an empty one.
    m_composer->openLink = m_timeline->openLink;
    auto* timelineBox = new QVBoxLayout;
    timelineBox->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::small));
    timelineBox->setSpacing(0);
    timelineBox->addWidget(m_timeline);
    m_delete = plainButton(QStringLiteral("Delete…"), 12);
    m_delete->setIconSize(QSize(deleteImageSide, deleteImageSide));
    timelineBox->addSpacing(spacing::points(Spacing::xSmall));
    timelineBox->addWidget(m_delete, 0, Qt::AlignLeft);
    connect(m_delete, &QPushButton::clicked, this, [this] { m_commands.thread().askToDeleteThread(); });
    layout->addLayout(timelineBox);
    // Takes up the spare height, so that the parts stay together at the top when they are shorter
    // than the pane.
    layout->addStretch();
    setWidget(content);
    // The scroll area gives what it holds an opaque background; the panel's own surface shows instead.
    content->setAutoFillBackground(false);

    // Both callbacks capture this pane, so releaseFields() has to unbind them before the pane
    // goes.
    focus.bind(OverlayField::title, [this](const OverlayField&) { m_title->takeFocus(); });
    focus.bind(OverlayField::status,
               [this](const OverlayField&) { m_composer->editor()->setFocus(Qt::OtherFocusReason); });
    // This signal is application-wide and also fires for moves between widgets outside the pane;
    // noteFocus() sorts out the two editors that matter here.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { noteFocus(now); });
    // Whatever refresh() reads needs its signal in this list: the screen, the composer's title,
    // the visits behind the back arrow, the draft places, the store's threads and the focused
    // field. A new input without one would leave the pane showing old values.
    m_refresh->follow(&scene.stage(), &OverlayStage::screenChanged);
    m_refresh->follow(&features.composer, &ThreadComposer::changed);
    m_refresh->follow(&features.navigation, &ThreadNavigation::visitsChanged);
    m_refresh->follow(&features.places, &PlacesEditor::changed);
    m_refresh->follow(&scene.store(), &ThreadStore::threadsChanged);
    m_refresh->follow(&focus, &OverlayFocus::fieldChanged);
    m_refresh->follow(&preferences, &AppPreferences::agingChanged);
    // Before the timeline takes its new rows: it moves from the height it has now.
    connect(&features.history, &HistoryEditor::changed, this, &ThreadDetailView::followExpandedUpdates);
    // Called directly rather than requested, so that the pane already has its contents when the
    // constructor returns.
    refresh();
}

// Needed for a pane that is deleted without retire(), as when its parent is deleted.
ThreadDetailView::~ThreadDetailView() {
    releaseFields();
}

// The fields are given up before the removal is set off, because this object lives on until the
// event under way is done, and a new pane may bind the same two fields in the meantime.
void ThreadDetailView::retire() {
    releaseFields();
    deferredRemoval::remove(*this);
}

void ThreadDetailView::releaseFields() {
    // Deleting or hiding a focused child moves the application's focus while this view is on its way out.
    disconnect(qApp, nullptr, this, nullptr);
    // After retire() the destructor comes through here a second time. It must not unbind again: by
    // then the fields may belong to the pane that replaced this one.
    if (m_holdsFields) {
        m_focus.unbind(OverlayField::title);
        m_focus.unbind(OverlayField::status);
        m_holdsFields = false;
    }
}

// Lays out a column with the title row, the "Use as status" button and the controls, and puts the
// badge to its right. The column has the stretch, so it gets the width the badge leaves. Texts and
// icons that depend on the thread or the palette are left to refresh().
QWidget* ThreadDetailView::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins({});
    row->setSpacing(spacing::points(Spacing::xLarge));
    auto* block = new QVBoxLayout;
    block->setSpacing(spacing::points(Spacing::small));
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(spacing::points(Spacing::small));
    // The icon is set in refresh(), because its colour comes from the palette.
    m_back = plainButton(QString(), 22);
    m_back->setIconSize(QSize(backSide, backSide));
    // Clickable over its whole rectangle, which starts a little above the arrow.
    m_back->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: %1px 0 0 0; }")
                              .arg(spacing::points(Spacing::xxSmall)));
    m_back->setAccessibleName(QStringLiteral("Back to source"));
    connect(m_back, &QPushButton::clicked, this, [this] { m_commands.back(); });
    titleRow->addWidget(m_back, 0, Qt::AlignTop);

    const QFont titleFont = VorlaFont::system(22, QFont::DemiBold);
    // The composer holds the title, not this pane: the field reads it through the getter, sends
    // edits through the command and follows the changed signal. The options given here last only
    // until refresh() replaces them.
    m_title = new OverlayTextField(
        TextInputBinding::of(
            m_features.composer, &ThreadComposer::titleInput,
            [this](const OverlayTextInput& input) { m_commands.thread().setTitleInput(input); },
            &ThreadComposer::changed),
        {.placeholder = {},
         .accessibilityLabel = QStringLiteral("Thread title"),
         .font = titleFont,
         .isSearch = false,
         .highlightsTags = true,
         .startsEditingAtEnd = false});
    new TagSuggestionAnchor(OverlayField::title, m_title);
    m_title->setToolTip(keyGlyphs::linuxText(u"Edit title (⌘T). Return or Tab applies; Escape cancels."));
    m_titleLabel = new MarkdownText;
    m_titleLabel->setFont(titleFont);
    // Allows two lines at most: with a line spacing of 27 pixels, the label stops at 54.
    m_titleLabel->setMaximumHeight(2 * QFontMetrics(titleFont).lineSpacing());
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label lies over the editor, which keeps its place in the layout and can take focus.
    auto* titleArea = new QGridLayout;
    titleArea->setContentsMargins({});
    titleArea->addWidget(m_title, 0, 0, Qt::AlignTop);
    titleArea->addWidget(m_titleLabel, 0, 0, Qt::AlignTop);
    titleRow->addLayout(titleArea, 1);
    block->addLayout(titleRow);

    m_useAsStatus = plainButton(QStringLiteral("Use as status"), 12);
    m_useAsStatus->setToolTip(QStringLiteral("Move this text into the initial status."));
    connect(m_useAsStatus, &QPushButton::clicked, this, [this] { m_commands.thread().useTitleAsStatus(); });
    block->addWidget(m_useAsStatus, 0, Qt::AlignLeft);
    m_controls = new ThreadDetailControls(m_scene, m_features.places, m_commands, m_preferences);
    block->addWidget(m_controls);
    row->addLayout(block, 1);

    m_badge = new SavedResponsibilityBadge;
    row->addWidget(m_badge, 0, Qt::AlignTop);
    return header;
}

// The whole row is one widget, so refresh() can show or hide image, text and button with a single
// call.
QWidget* ThreadDetailView::makeBanner() {
    m_banner = new QWidget;
    auto* layout = new QHBoxLayout(m_banner);
    layout->setContentsMargins({});
    layout->addWidget(
        new ImageView(ImageResource::vorlaResolved(), bannerImageSide, VorlaColor::secondaryLabel));
    auto* label = new QLabel(QStringLiteral("This thread is resolved."));
    // refresh() finds the label by this name and uses the result unchecked, so the two strings
    // must stay the same.
    label->setObjectName(QStringLiteral("resolvedLabel"));
    label->setFont(VorlaFont::system(13));
    layout->addWidget(label);
    layout->addStretch();
    m_reopen = new QPushButton(QStringLiteral("Reopen with a status"));
    QPushButton* reopen = m_reopen;
    reopen->setFont(VorlaFont::system(13));
    reopen->setIconSize(QSize(bannerImageSide, bannerImageSide));
    reopen->setFocusPolicy(Qt::NoFocus);
    // Reopening has no command of its own here; the button runs resolve().
    connect(reopen, &QPushButton::clicked, this, [this] { m_commands.thread().resolve(); });
    layout->addWidget(reopen);
    return m_banner;
}

// The composer and the timeline are given the time directly. The controls get it from m_now when
// refresh() next calls present(), so without the request they would go on showing the old time.
void ThreadDetailView::setNow(Date now) {
    m_now = now;
    m_composer->setNow(now);
    m_timeline->setNow(now);
    m_refresh->request();
}

// Sets every part anew from the present state and relies on nothing from the run before, so it may
// run as often as signals ask for it. Hidden parts are coloured too, and are ready when a later
// run shows them.
void ThreadDetailView::refresh() {
    const ThreadDetailViewSituation situation =
        ThreadDetailViewSituation::of(m_scene, m_features.composer, m_features.navigation);
    const QPalette& colors = palette();
    const QColor secondary = VorlaColor::secondaryLabel(colors);
    // Either sign is enough, because the shared focus and the widget's own focus can change at
    // different moments.
    const bool titleFocused = m_focus.field() == OverlayField::title || m_title->hasFocus();
    // The label stands in only for an empty title without focus. A title "Fix login" shows the
    // editor whether focused or not; an empty title shows it as soon as it gets the focus.
    const bool showsEditor = !m_features.composer.titleInput().text.isEmpty() || titleFocused;
    // The placeholder is blank while the label is shown, or the two texts would be drawn over each
    // other. Editing starts at the end only on the create screen, with draft places and a title
    // that ends in a colon and a space: "api: " qualifies, "api" does not.
    m_title->setOptions(
        {.placeholder = showsEditor ? situation.titlePlaceholder : QString(),
         .accessibilityLabel = QStringLiteral("Thread title"),
         .font = VorlaFont::system(22, QFont::DemiBold),
         .isSearch = false,
         .highlightsTags = true,
         .startsEditingAtEnd = m_scene.stage().screen().kind() == OverlayScreen::Kind::create &&
                               !m_features.places.draftPlaces().isEmpty() &&
                               m_features.composer.titleInput().text.endsWith(QStringLiteral(": "))});
    // While the label is shown, the editor under it ignores the mouse but can still be given the
    // keyboard, and that focus makes the next refresh swap the label for the editor.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents, !showsEditor);
    m_titleLabel->setVisible(!showsEditor);
    m_titleLabel->setText(situation.titleLabel);
    ThreadDetailControlsStyle::setTextColor(
        *m_titleLabel, situation.titleLabelIsSecondary ? secondary : VorlaColor::label(colors));
    m_back->setIcon(ImageResource::vorlaBack().icon(secondary));
    m_back->setVisible(situation.showsBack);
    ThreadDetailControlsStyle::setTextColor(*m_useAsStatus, secondary);
    m_useAsStatus->setVisible(m_features.composer.canUseTitleAsStatus());
    // The situation carries only flags and texts, so the thread itself is read again here. Without
    // one the controls are hidden and present() is skipped.
    const std::optional<WorkThread> thread = situation.hasThread ? m_scene.stage().thread() : std::nullopt;
    m_controls->setVisible(thread.has_value());
    if (thread) {
        m_controls->present(*thread, m_now);
    }
    refreshBadge(situation.showsBadge);
    // This test and the ones for the banner and the notice compare the same enum value, so exactly
    // one of the three parts is set visible.
    m_composer->setVisible(situation.below == ThreadDetailViewSituation::Below::composer);
    const bool resolved = situation.below == ThreadDetailViewSituation::Below::resolvedBanner;
    m_banner->setVisible(resolved);
    // With no composer to write in, the keyboard rests on the button that brings it back.
    setFocusProxy(resolved ? m_reopen : nullptr);
    ThreadDetailControlsStyle::setTextColor(*m_banner->findChild<QLabel*>(QStringLiteral("resolvedLabel")),
                                            secondary);
    m_goneNotice->setVisible(situation.below == ThreadDetailViewSituation::Below::goneNotice);
    ThreadDetailControlsStyle::setTextColor(*m_goneNotice, secondary);
    m_timeline->setVisible(situation.showsTimeline);
    m_delete->setVisible(situation.showsDelete);
    ThreadDetailControlsStyle::setTextColor(*m_delete, secondary);
    m_delete->setIcon(ImageResource::vorlaDelete().icon(secondary));
    m_reopen->setIcon(ImageResource::vorlaReopen().icon(VorlaColor::label(colors)));
    // A bordered button in the overlay's own look rather than the desktop style's, which crowds the image.
    // An explicit alignment makes the style sheet keep the full gap between image and text.
    m_reopen->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: %4px;"
                       " padding: %5px %6px; text-align: center; }"
                       "QPushButton:hover { background: %7; }")
            .arg(VorlaColor::label(colors).name(QColor::HexArgb),
                 VorlaColor::controlFill(colors).name(QColor::HexArgb),
                 VorlaColor::border(colors).name(QColor::HexArgb))
            .arg(cornerRadius::rawValue(CornerRadius::control))
            .arg(spacing::points(Spacing::xxSmall))
            .arg(spacing::points(Spacing::small))
            .arg(VorlaColor::selection(colors).name(QColor::HexArgb)));
}

// The situation asks for the badge only when the stage has a thread, so the early return is taken
// for a hidden badge. Its old contents then stay, unseen, until the next present().
void ThreadDetailView::refreshBadge(bool shows) {
    m_badge->setVisible(shows);
    const std::optional<WorkThread> thread = shows ? m_scene.stage().thread() : std::nullopt;
    if (!thread) {
        return;
    }
    m_badge->present(thread->currentTurn());
}

// Reports only an editor that gains the keyboard; when focus goes elsewhere or nowhere, the shared
// field is not cleared here. The refresh is requested in either case, because the choice between
// title label and editor depends on focus that was lost as well.
void ThreadDetailView::noteFocus(QWidget* now) {
    if (now == m_title) {
        m_focus.noteFocused(OverlayField::title);
    } else if (now == m_composer->editor()) {
        m_focus.noteFocused(OverlayField::status);
    }
    m_refresh->request();
}

void ThreadDetailView::followExpandedUpdates() {
    const bool expanded = m_features.history.updatesExpanded();
    // The exchange stands first so that it stores the new value even while the timeline is hidden.
    // With the operands swapped, a change made during that time would go unrecorded, and the next
    // unrelated signal would start the motion. Going from false to true compares true with the old
    // false, so the motion runs; a repeated true compares equal, and it does not.
    if (expanded != std::exchange(m_wasExpanded, expanded) && m_timeline->isVisible()) {
        m_timelineMotion->run(m_timeline->height());
    }
}

// Icons and style sheets hold the colours as fixed values, so a new palette reaches them only when
// refresh() writes them again.
void ThreadDetailView::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        m_refresh->request();
    }
}

} // namespace vorla
