/*
 * Lays out the search row and keeps its pills, field and count in step with the list's query. Two
 * paths feed it: refresh() runs once the list model has rebuilt and reads its state and counts,
 * while rebuildTagPills() runs on changes to the query or the tags and makes new pills only when
 * the tags to show differ. Typing and clicks on pills go out through the list commands rather than
 * changing the row directly. The header also registers its field with the overlay focus and
 * withdraws it when destroyed.
 */
#include "Features/Overlay/Views/List/ListSearchHeader.h"

#include "DesignSystem/DeferredRemoval.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/List/ListCommands.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/ListGlyph.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"
#include "Features/Overlay/Views/Common/TagSuggestionAnchor.h"
#include "Features/Overlay/Views/List/FilterPill.h"
#include "Features/Overlay/Views/List/ThreadListModel.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/KeyGlyphs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace vorla {
namespace {

constexpr int searchHeaderHeight = 58;
constexpr int searchMarkSide = 22;
// The most width the tag pills may take. Beyond it they scroll, so that many filters cannot
// squeeze out the search field.
constexpr int tagAreaWidth = 220;

// The placeholder and the accessible label depend on the list shown, so the options are made anew
// when that changes; the rest is the same for every list.
OverlayTextField::Options fieldOptions(const ThreadListText::ListState& state) {
    return {.placeholder = ThreadListText::searchPlaceholder(state),
            .accessibilityLabel = ThreadListText::searchAccessibilityLabel(state),
            .font = VorlaFont::system(17),
            .isSearch = true,
            .highlightsTags = true,
            .startsEditingAtEnd = false};
}

} // namespace

// The scene, list, focus and model are kept by reference and have to outlive the header; the
// destructor still uses the focus.
ListSearchHeader::ListSearchHeader(const OverlayScene& scene, const OverlayList& list,
                                   const OverlayCommands& commands, OverlayFocus& focus,
                                   const ThreadListModel& model, QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_list(list)
    , m_commands(commands)
    , m_focus(focus)
    , m_model(model)
    , m_resolvedPill(new FilterPill(ImageResource::vorlaResolved(), QStringLiteral("Resolved"), this))
    , m_snoozedPill(new FilterPill(ListGlyph::Symbol::snoozed, QStringLiteral("Snoozed"), this))
    , m_tagArea(new QScrollArea(this))
    , m_tagStrip(new QWidget)
    , m_tagLayout(new QHBoxLayout(m_tagStrip))
    , m_field(new OverlayTextField(
          TextInputBinding::of(
              list, &OverlayList::searchInput,
              [this](const OverlayTextInput& input) { m_commands.list().setSearchInput(input); },
              &OverlayList::queryChanged),
          fieldOptions(model.listState()), this))
    , m_count(new QLabel(this)) {
    setFixedHeight(searchHeaderHeight);
    // The search field's tag suggestions hang under the whole header row.
    new TagSuggestionAnchor(OverlayField::search, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(spacing::points(Spacing::large), 0, spacing::points(Spacing::large), 0);
    layout->setSpacing(spacing::points(Spacing::medium));
    // A spacer takes no spacing of the layout's own: the gap after the mark is part of it.
    layout->addSpacing(searchMarkSide + spacing::points(Spacing::medium));
    layout->addWidget(m_resolvedPill);
    layout->addWidget(m_snoozedPill);
    layout->addWidget(m_tagArea);
    // The field alone stretches: it gets the width that the pills and the count leave.
    layout->addWidget(m_field, 1);
    layout->addWidget(m_count);

    m_resolvedPill->setToolTip(keyGlyphs::linuxText(u"Back to active threads (⇧⌘R)"));
    // The caption names the filter, while the accessible name says what a click does.
    m_resolvedPill->setAccessibleName(QStringLiteral("Remove resolved filter"));
    m_snoozedPill->setToolTip(keyGlyphs::linuxText(u"Back to active threads (⇧⌘S)"));
    m_snoozedPill->setAccessibleName(QStringLiteral("Remove snoozed filter"));
    // A toggle is enough to remove the filter, because the pill is visible only while resolved
    // threads are shown. The snoozed pill works the same way.
    connect(m_resolvedPill, &FilterPill::clicked, this,
            [this] { m_commands.list().toggleResolvedThreads(); });
    connect(m_snoozedPill, &FilterPill::clicked, this, [this] { m_commands.list().toggleSnoozedThreads(); });

    m_tagLayout->setContentsMargins(0, 0, 0, 0);
    m_tagLayout->setSpacing(spacing::points(Spacing::xSmall));
    // The area takes ownership of the strip here. It does not resize its widget by default, so the
    // strip has to be given its size with adjustSize() whenever the pills change.
    m_tagArea->setWidget(m_tagStrip);
    // The scroll area gives what it holds an opaque background; the header's surface shows instead.
    m_tagStrip->setAutoFillBackground(false);
    m_tagArea->setFrameShape(QFrame::NoFrame);
    m_tagArea->setFocusPolicy(Qt::NoFocus);
    // The hidden horizontal bar still holds the scroll offset, which scrollTagsTo() sets.
    m_tagArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tagArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tagArea->viewport()->setAutoFillBackground(false);

    m_field->setFrame(false);
    m_field->installEventFilter(this);
    m_focus.bind(OverlayField::search, [this](const OverlayField&) { m_field->takeFocus(); });
    // The search's own undo holds only what was typed since the last saved change, so undo from the list
    // reaches that change.
    connect(&scene.store(), &ThreadStore::historyChanged, m_field, &OverlayTextField::forgetUndoHistory);

    m_count->setFont(VorlaFont::system(13));
    m_count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    // The pills depend on both the query's tag filters and the store's tags, so the two signals
    // share one refresh, done before the next paint.
    auto* tagPills =
        new CoalescedRefresh([this] { rebuildTagPills(); }, this, CoalescedRefresh::Timing::beforePaint);
    tagPills->follow(&list, &OverlayList::queryChanged);
    tagPills->follow(&scene.store(), &ThreadStore::tagsChanged);
    // The model rebuilds once per turn, for the query, the list and the store together.
    connect(&model, &ThreadListModel::rebuilt, this, &ListSearchHeader::refresh);
    // No signal has come yet, so the first state is filled in by hand.
    rebuildTagPills();
    refresh();
}

// The bound function captures this header, so it has to go first; a later request to focus the
// search would otherwise reach a destroyed field.
ListSearchHeader::~ListSearchHeader() {
    m_focus.unbind(OverlayField::search);
}

// Clicking or tabbing into the field bypasses OverlayFocus, which is told here. The event itself
// is not consumed and goes on to the field.
bool ListSearchHeader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::FocusIn) {
        m_focus.noteFocused(OverlayField::search);
    }
    return QWidget::eventFilter(watched, event);
}

void ListSearchHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The count's colour is worked out from the appearance: a switch to dark or light recolours it.
    if (event->type() == QEvent::PaletteChange) {
        refresh();
    }
}

// The mark is painted rather than being a child widget, so its place has to match the margin and
// the spacer set in the constructor. At a height of 58 and a side of 22 its top is at 18.
void ListSearchHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ImageResource::vorlaMark().paint(painter,
                                     QRectF(spacing::points(Spacing::large),
                                            (height() - searchMarkSide) / 2.0, searchMarkSide,
                                            searchMarkSide),
                                     {});
}

// Works in three steps: pick the query's tags that the store still holds, in the query's order;
// make the pills anew if their IDs differ from that; then update the selection and the area's
// size.
void ListSearchHeader::rebuildTagPills() {
    const std::optional<SearchFilter>& selected = m_list.query().selectedFilter();
    QList<QUuid> shown;
    for (const QUuid& id : m_list.query().filterTagIDs()) {
        for (const WorkTag& tag : m_scene.store().tags()) {
            if (tag.id == id) {
                shown.append(id);
                break;
            }
        }
    }
    // The sizes are compared first because std::equal is given no end for the second list. When
    // nothing differs, the pills stay, and the scroll position with them.
    if (shown.size() != m_tagPills.size() || !std::equal(shown.cbegin(), shown.cend(), m_tagPills.cbegin(),
                                                         [](const QUuid& id, const FilterPill* pill) {
                                                             return pill->property("tagID").toUuid() == id;
                                                         })) {
        for (FilterPill* pill : std::as_const(m_tagPills)) {
            deferredRemoval::remove(*pill);
        }
        // Cleared at once, although the widgets go later, so that nothing below touches an old
        // pill.
        m_tagPills.clear();
        for (const QUuid& id : shown) {
            // The search cannot come up empty: shown holds only IDs found among the store's tags
            // just above.
            const auto tag = std::ranges::find(m_scene.store().tags(), id, &WorkTag::id);
            auto* pill = new FilterPill(std::nullopt, QLatin1Char('#') + tag->name, m_tagStrip);
            // The ID travels with the pill: the comparison above and the selection below read it
            // back from this property.
            pill->setProperty("tagID", id);
            pill->setAccessibleName(QStringLiteral("Remove filter ") + tag->name);
            connect(pill, &FilterPill::clicked, this, [this, id] { m_commands.list().removeFilter(id); });
            m_tagLayout->addWidget(pill);
            m_tagPills.append(pill);
        }
        m_tagStrip->adjustSize();
        if (!m_tagPills.isEmpty()) {
            scrollTagsTo(m_tagPills.last());
        }
    }
    for (FilterPill* pill : std::as_const(m_tagPills)) {
        const bool isSelected = selected == SearchFilter::tag(pill->property("tagID").toUuid());
        // Scrolls only when a pill becomes selected, so further refreshes leave the position
        // alone. The check has to precede setSelectedFilter(), which overwrites the earlier state.
        if (isSelected && !pill->isSelectedFilter()) {
            scrollTagsTo(pill);
        }
        pill->setSelectedFilter(isSelected);
    }
    m_tagArea->setVisible(!m_list.query().filterTagIDs().isEmpty());
    // Pills of 180 points in all get an area of 180; at 300 the area stops at 220 and the other 80
    // are reached by scrolling.
    m_tagArea->setFixedWidth(std::min(tagAreaWidth, m_tagStrip->sizeHint().width()));
    m_tagArea->setFixedHeight(m_tagStrip->sizeHint().height());
}

// Brings the pill's trailing edge to that of the area. In a strip 300 wide, a pill whose right()
// is 259 gives 259 + 1 - 220 = 40; one that ends before 220 gives a negative number, and 0 shows
// the start. The 1 is there because QRect's right() is one less than left plus width.
void ListSearchHeader::scrollTagsTo(const QWidget* pill) {
    m_tagStrip->adjustSize();
    const int trailing = pill->geometry().right() + 1 - std::min(tagAreaWidth, m_tagStrip->width());
    m_tagArea->horizontalScrollBar()->setValue(std::max(0, trailing));
}

// Reads the model's matches and counts, so it has to run after a rebuild. The tag pills are not
// touched here.
void ListSearchHeader::refresh() {
    const ThreadListText::ListState state = m_model.listState();
    m_resolvedPill->setVisible(state.showingResolved);
    m_snoozedPill->setVisible(state.showingSnoozed);
    // The query holds at most one selected filter. It is compared here with the two fixed filters,
    // and in rebuildTagPills() with each tag.
    m_resolvedPill->setSelectedFilter(m_list.query().selectedFilter() == SearchFilter::resolved());
    m_snoozedPill->setSelectedFilter(m_list.query().selectedFilter() == SearchFilter::snoozed());
    // Every keystroke refreshes the header; the field's look changes only with the list shown.
    if (m_field->placeholderText() != ThreadListText::searchPlaceholder(state)) {
        m_field->setOptions(fieldOptions(state));
    }
    m_count->setText(ThreadListText::countText(state, m_model.matchCount(), m_model.listCounts()));
    // Starting from the label's own palette changes the text colour alone. The colour is worked
    // out from the header's palette, which this override does not affect.
    QPalette palette = m_count->palette();
    palette.setColor(QPalette::WindowText, VorlaColor::secondaryLabel(this->palette()));
    m_count->setPalette(palette);
}

} // namespace vorla
