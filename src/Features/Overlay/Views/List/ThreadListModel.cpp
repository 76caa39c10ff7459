/*
 * Turns the list's matches into rows: section headers and threads, or a single row when nothing
 * matches. A rebuild takes matches, query, counts and tag names together, lists a first batch and
 * emits rebuilt(); later batches are appended as the view scrolls or the selection moves past
 * them. A change of selection alone skips the rebuild. Match details and staleness are worked out
 * on demand and kept by row number until the next rebuild, which holds because rows are only
 * appended in between. Waiting rows are dimmed unless one of them is selected.
 */
#include "Features/Overlay/Views/List/ThreadListModel.h"

#include "DesignSystem/EscapedText.h"
#include "DesignSystem/ReduceMotion.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"
#include "Features/Overlay/Views/List/ThreadRowText.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadStore.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vorla {
namespace {

constexpr qreal dimmedOpacity = 0.4;
constexpr int dimmingMilliseconds = 240;
// Several screenfuls: the list asks for more as it is scrolled towards its end.
constexpr qsizetype matchesPerFetch = 64;

} // namespace

ThreadListModel::ThreadListModel(const OverlayList& list, const ThreadStore& store,
                                 AppPreferences& preferences, Date now, QObject* parent)
    : QAbstractListModel(parent)
    , m_list(list)
    , m_store(store)
    , m_preferences(preferences)
    , m_now(now)
    , m_rebuild(new CoalescedRefresh([this] { rebuild(); }, this, CoalescedRefresh::Timing::beforePaint)) {
    // A store change that moves the selection changes the query, the matches and the selection at once.
    m_rebuild->follow(&list, &OverlayList::queryChanged);
    connect(&list, &OverlayList::matchesChanged, this, &ThreadListModel::rebuildWithNewContents);
    connect(&preferences, &AppPreferences::agingChanged, this, &ThreadListModel::rebuildWithNewContents);
    connect(&list, &OverlayList::selectionChanged, this, &ThreadListModel::refreshSelection);
    m_dimming.setDuration(dimmingMilliseconds);
    m_dimming.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_dimming, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setWaitingOpacity(value.toReal()); });
    // Runs at once rather than through m_rebuild, so the model has its rows as soon as it is
    // built.
    rebuild();
}

// Matches, counts and staleness all depend on the time, so a new one rebuilds everything.
void ThreadListModel::setNow(Date now) {
    if (now != m_now) {
        m_now = now;
        rebuildWithNewContents();
    }
}

// Marks that what the rows say may have changed, not just which rows are listed; rebuild() then
// emits rowContentsChanged(). A change of query alone goes straight to m_rebuild and leaves the
// mark unset.
void ThreadListModel::rebuildWithNewContents() {
    m_contentsChanged = true;
    m_rebuild->request();
}

ThreadAging ThreadListModel::aging() const {
    return m_preferences.aging();
}

QString ThreadListModel::sectionTitle(ThreadSection section) {
    switch (section) {
    case ThreadSection::yourTurn:
        return QStringLiteral("My turn");
    case ThreadSection::waiting:
        return QStringLiteral("Waiting");
    case ThreadSection::resolved:
        return QStringLiteral("Resolved");
    }
    return {};
}

// Goes by the query the rows were built for. The list's own may be ahead until the pending rebuild
// runs, and later batches have to be grouped like the first.
bool ThreadListModel::isSearching() const {
    return !m_query.isEmpty();
}

// Unlike isSearching(), this reads the list's present query.
ThreadListText::ListState ThreadListModel::listState() const {
    const ThreadListQuery& query = m_list.query();
    return {query.text(), !query.filterTagIDs().isEmpty(), query.showingResolved(), query.showingSnoozed()};
}

void ThreadListModel::rebuild() {
    // The mark is cleared before the signal goes out, so a change made by a listener sets it again
    // for the next rebuild instead of being lost.
    if (std::exchange(m_contentsChanged, false)) {
        Q_EMIT rowContentsChanged();
    }
    beginResetModel();
    m_matches = m_list.matches(m_now);
    m_query = m_list.searchQuery();
    m_listCounts = m_list.counts(m_now);
    // These caches are keyed by row, and the rows are about to stand for other threads.
    m_details.clear();
    m_veryStale.clear();
    m_tagNames.clear();
    for (const WorkTag& tag : m_store.tags()) {
        m_tagNames.insert(tag.id, tag.name);
    }
    m_items.clear();
    m_fetched = 0;
    if (m_matches.isEmpty()) {
        m_items.append({.kind = Item::Kind::empty});
    } else {
        // Lists one batch, or more if the selected match lies beyond it. A selection at index 100
        // gives max(64, 101) - 1 = 100 as the last match to list; without a selection it is 63.
        m_items.append(itemsThrough(std::max(matchesPerFetch, selectedMatch().value_or(0) + 1) - 1));
    }
    // No fade here: the opacity is set inside the reset, after which views read every row again.
    dimWaiting(false);
    m_announcingReset = true;
    endResetModel();
    m_announcingReset = false;
    // Comes after the reset has ended, so listeners find the finished rows and counts.
    Q_EMIT rebuilt();
}

// A place among the matches, not a row number: headers take up rows of their own.
std::optional<qsizetype> ThreadListModel::selectedMatch() const {
    const std::optional<QUuid>& selected = m_list.selectedID();
    return selected ? m_matches.indexOf(*selected) : std::nullopt;
}

// Builds the rows for the matches from m_fetched through last, inclusive, and moves m_fetched past
// them. The caller has to append the result, since those matches will not be built again before
// the next rebuild.
QList<ThreadListModel::Item> ThreadListModel::itemsThrough(qsizetype last) {
    QList<Item> items;
    const std::optional<QUuid>& selected = m_list.selectedID();
    const bool grouped = !isSearching();
    // Without a query the matches come in display order, so each section's threads follow one another.
    std::optional<ThreadSection> previous;
    // A batch that starts in the middle of a section looks back at the match before it, so the
    // section's header is not repeated.
    if (m_fetched > 0) {
        previous = m_matches.at(m_fetched - 1).section();
    }
    for (; m_fetched <= std::min(last, m_matches.size() - 1); ++m_fetched) {
        ListedThread listed = m_matches.at(m_fetched);
        const ThreadSection section = listed.section();
        if (grouped && section != previous) {
            items.append({.kind = Item::Kind::header, .section = section});
        }
        previous = section;
        // Read before the append below moves listed away.
        const bool isSelected = listed.id() == selected;
        // While searching, rows count as yourTurn whatever their real section, which keeps
        // isDimmable() and dimWaiting() from treating them as waiting.
        items.append({.kind = Item::Kind::row,
                      .section = grouped ? section : ThreadSection::yourTurn,
                      .listed = std::move(listed),
                      .selected = isSelected});
    }
    return items;
}

void ThreadListModel::fetchThrough(qsizetype last) {
    // beginInsertRows() needs at least one row, and matches already listed would add none.
    if (last < m_fetched) {
        return;
    }
    // The rows are built before they are announced because headers make their number
    // unpredictable: 64 matches that open one new section are 65 rows.
    const QList<Item> items = itemsThrough(last);
    const int first = static_cast<int>(m_items.size());
    beginInsertRows({}, first, first + static_cast<int>(items.size()) - 1);
    m_items.append(items);
    endInsertRows();
}

bool ThreadListModel::canFetchMore(const QModelIndex& parent) const {
    // Rows inserted while the reset is still being announced would reach listeners that have not caught
    // up with the reset itself; a view asks again once it has.
    return !parent.isValid() && !m_announcingReset && m_fetched < m_matches.size();
}

void ThreadListModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent)) {
        // With 64 matches listed this asks for those through index 127; itemsThrough() stops at
        // the last match if there are fewer.
        fetchThrough(m_fetched + matchesPerFetch - 1);
    }
}

// Very stale threads keep their full opacity even in a dimmed waiting section, while its header
// dims with it. The staleness of a row is worked out the first time it is asked for.
bool ThreadListModel::isDimmable(int row) const {
    const Item& item = m_items.at(row);
    if (item.section != ThreadSection::waiting || item.kind == Item::Kind::empty) {
        return false;
    }
    if (item.kind == Item::Kind::header) {
        return true;
    }
    auto found = m_veryStale.constFind(row);
    if (found == m_veryStale.constEnd()) {
        found = m_veryStale.insert(row, isVeryStale(item.listed->thread()));
    }
    return !*found;
}

void ThreadListModel::dimWaiting(bool animated) {
    // Looks at listed rows only, which is enough because both callers have listed the rows up to
    // the selected match by now.
    const bool holdsSelection = std::ranges::any_of(
        m_items, [](const Item& item) { return item.selected && item.section == ThreadSection::waiting; });
    const qreal target = holdsSelection ? 1.0 : dimmedOpacity;
    const bool running = m_dimming.state() == QAbstractAnimation::Running;
    // A fade already on its way to this target runs on; restarting it at each step of the
    // selection would keep putting off its end.
    if (running && qFuzzyCompare(m_dimming.endValue().toReal(), target)) {
        return;
    }
    m_dimming.stop();
    if (!animated || reduceMotion::isOn() || qFuzzyCompare(m_waitingOpacity, target)) {
        m_waitingOpacity = target;
        return;
    }
    // Sets out from the opacity reached so far, so a reversal does not jump: a fade stopped at 0.7
    // on its way to 1.0 goes back from 0.7 to 0.4.
    m_dimming.setStartValue(m_waitingOpacity);
    m_dimming.setEndValue(target);
    m_dimming.start();
}

void ThreadListModel::setWaitingOpacity(qreal opacity) {
    m_waitingOpacity = opacity;
    if (!m_items.isEmpty()) {
        // Announces all listed rows but names only the opacity, so listeners can tell that nothing
        // else changed; data() decides which rows it applies to.
        Q_EMIT dataChanged(index(0), index(static_cast<int>(m_items.size()) - 1), {OpacityRole});
    }
}

bool ThreadListModel::isVeryStale(const WorkThread& thread) const {
    return thread.attention(m_now, m_calendar, m_preferences.aging()) == Staleness::veryStale;
}

void ThreadListModel::refreshSelection() {
    // A selection paged to beyond the rows listed so far brings the rows up to it.
    if (const std::optional<qsizetype> match = selectedMatch(); match && *match >= m_fetched) {
        fetchThrough(*match);
    }
    // Only the rows that gain or lose the selection change: the rest stay as they are, however many.
    const std::optional<QUuid>& selected = m_list.selectedID();
    for (int row = 0; row < m_items.size(); ++row) {
        Item& item = m_items[row];
        // Headers and the empty row hold no thread and so are never selected.
        const bool isSelected = item.listed && item.listed->id() == selected;
        if (item.selected != isSelected) {
            item.selected = isSelected;
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
    // Has to come last, since it reads the marks set above.
    dimWaiting(true);
}

int ThreadListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

// The row has to be a thread's, as its listed thread is read without a check. Use the returned
// reference before asking for another row: it points into the cache, which that call may add to.
const ThreadMatch& ThreadListModel::details(int row) const {
    auto found = m_details.constFind(row);
    if (found == m_details.constEnd()) {
        found = m_details.insert(row, m_store.matchDetails(*m_items.at(row).listed, m_query));
    }
    return *found;
}

QStringList ThreadListModel::tagNames(const WorkThread& thread) const {
    QStringList names;
    for (const QUuid& id : thread.tagIDs) {
        // A tag missing from the names taken at the last rebuild is left out.
        if (const auto found = m_tagNames.constFind(id); found != m_tagNames.constEnd()) {
            names.append(*found);
        }
    }
    return names;
}

std::optional<int> ThreadListModel::selectedRow() const {
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).selected) {
            return row;
        }
    }
    return std::nullopt;
}

Qt::ItemFlags ThreadListModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= m_items.size()) {
        return Qt::NoItemFlags;
    }
    // Headers and the empty row are enabled but lack the selectable flag, so a view cannot select
    // them.
    return m_items.at(index.row()).kind == Item::Kind::row ? QAbstractListModel::flags(index)
                                                           : Qt::ItemIsEnabled;
}

QVariant ThreadListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) {
        return {};
    }
    const Item& item = m_items.at(index.row());
    // Answered before the kinds are told apart, because headers dim as well as threads.
    if (role == OpacityRole) {
        return isDimmable(index.row()) ? m_waitingOpacity : 1.0;
    }
    switch (item.kind) {
    case Item::Kind::header:
        if (role == overlayAccessibility::itemRole) {
            return QAccessible::Heading;
        }
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole
                   ? QVariant(sectionTitle(item.section))
                   : QVariant();
    case Item::Kind::empty:
        if (role == overlayAccessibility::itemRole) {
            return QAccessible::StaticText;
        }
        if (role == Qt::AccessibleDescriptionRole) {
            return ThreadListText::emptyState(listState()).message;
        }
        return role == Qt::DisplayRole ? QVariant(ThreadListText::emptyState(listState()).title) : QVariant();
    case Item::Kind::row:
        break;
    }
    if (role == Qt::DisplayRole) {
        return item.listed->thread().displayTitle();
    }
    // Views ask for many roles; the ones not served are turned away before any match details are
    // worked out.
    if (role != Qt::ToolTipRole && role != Qt::AccessibleTextRole && role != Qt::AccessibleDescriptionRole) {
        return {};
    }
    const ThreadMatch& match = details(index.row());
    const ThreadRowText text(match, tagNames(match.thread), m_now, m_calendar, m_preferences.aging());
    if (role == Qt::ToolTipRole) {
        // Qt takes a tooltip that looks like markup for rich text, so the text is escaped to show
        // as typed.
        return escapedForRichText(text.helpText());
    }
    return role == Qt::AccessibleTextRole ? text.accessibilityLabel() : text.accessibilityValue();
}

} // namespace vorla
