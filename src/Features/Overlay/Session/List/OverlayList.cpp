/*
 * Keeps the list's query, selection and review position, and answers what is listed from one
 * cached listing. Changes to the query go through setQuery, which signals only a real difference;
 * the selection is moved afterwards, because matches() reads the stored query. The store's signals
 * raise a revision number that makes the cached listing stale. Methods that take a date list the
 * threads as of that moment, and the others ask the clock.
 */
#include "Features/Overlay/Session/List/OverlayList.h"

#include "Features/Overlay/Session/List/CopiedUpdate.h"
#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Pasteboard.h"
#include "Features/Threads/ThreadStore.h"

#include <QSet>

namespace vorla {

namespace {

std::optional<QUuid> firstID(const ListedThreads& matches) {
    return matches.isEmpty() ? std::nullopt : std::optional(matches.first().id());
}

// Leaves out `now`, which differs at nearly every call and would defeat the cache. Whether the
// moment still fits is decided by the listing period instead.
bool sameQuery(const ThreadQuery& first, const ThreadQuery& second) {
    return first.text == second.text && first.tagIDs == second.tagIDs &&
           first.resolvedOnly == second.resolvedOnly && first.snoozedOnly == second.snoozedOnly &&
           first.calendar == second.calendar;
}

} // namespace

OverlayList::OverlayList(const OverlaySessionServices& services, const OverlayStage& stage,
                         OverlayStatusLine& status)
    : m_services(services)
    , m_stage(stage)
    , m_status(status) {
    ThreadStore& store = m_services.store;
    connect(&store, &ThreadStore::threadsChanged, this, &OverlayList::storeChanged);
    connect(&store, &ThreadStore::tagsChanged, this, &OverlayList::tagsChanged);
    // Set directly, since nothing can be connected yet to hear selectionChanged.
    m_selectedID = firstID(matches());
}

void OverlayList::setQuery(const ThreadListQuery& query) {
    if (!(query == m_query)) {
        m_query = query;
        Q_EMIT queryChanged();
    }
}

void OverlayList::setSearchInput(const OverlayTextInput& input) {
    ThreadListQuery query = m_query;
    query.setSearchInput(input);
    applyQuery(query);
}

void OverlayList::applyQuery(ThreadListQuery query) {
    // Must be compared before setQuery overwrites the old text. A caret move gives the same text,
    // so the marked token and the selection stay.
    const bool newText = query.searchInput().text != m_query.searchInput().text;
    if (newText) {
        query.setSelectedFilter(std::nullopt);
    }
    setQuery(query);
    if (newText) {
        selectFirstMatch();
        Q_EMIT searchTextReplaced(query.searchInput().text);
    }
}

void OverlayList::addFilter(const QUuid& tagID, const OverlayTextInput& remaining) {
    ThreadListQuery query = m_query;
    query.addFilterTag(tagID);
    query.setSearchInput(remaining);
    // Unmarked here as well, and the first match selected again below, because applyQuery does
    // both only when the text differs. `remaining` may equal the text already in the field.
    query.setSelectedFilter(std::nullopt);
    applyQuery(query);
    selectFirstMatch();
}

void OverlayList::removeFilter(const QUuid& tagID) {
    ThreadListQuery query = m_query;
    query.removeFilterTag(tagID);
    setQuery(query);
    selectFirstMatch();
}

// With a tag as the last token and no text, the first press marks the tag and the second removes
// it. The result tells the caller whether the key was used up here.
bool OverlayList::backspaceSearchFilter() {
    if (!m_query.searchInput().text.isEmpty()) {
        return false;
    }
    const std::optional<SearchFilter> marked = m_query.selectedFilter();
    if (!marked) {
        const std::optional<SearchFilter> last = m_query.lastToken();
        ThreadListQuery query = m_query;
        // Without any token this stores no mark, and the false result leaves the key to the
        // caller.
        query.setSelectedFilter(last);
        setQuery(query);
        return last.has_value();
    }
    switch (marked->kind) {
    case SearchFilter::Kind::tag:
        removeFilter(marked->tagID);
        break;
    case SearchFilter::Kind::resolved:
    case SearchFilter::Kind::snoozed:
        toggleSwitch(marked->kind);
        break;
    }
    return true;
}

void OverlayList::toggleResolvedThreads() {
    toggleSwitch(SearchFilter::Kind::resolved);
}

void OverlayList::toggleSnoozedThreads() {
    toggleSwitch(SearchFilter::Kind::snoozed);
}

void OverlayList::toggleSwitch(SearchFilter::Kind list) {
    if (m_stage.screen().kind() != OverlayScreen::Kind::list) {
        return;
    }
    ThreadListQuery query = m_query;
    if (list == SearchFilter::Kind::resolved) {
        query.toggleResolved();
    } else {
        query.toggleSnoozed();
    }
    setQuery(query);
    // Passing none ends every dismissed completion, since the switch changes the list without new
    // text to compare a dismissal with.
    Q_EMIT searchTextReplaced(std::nullopt);
    selectFirstMatch();
}

// Works on any screen and leaves the selection alone; keepSelectionListed is there for a caller
// that needs it to be in the list.
void OverlayList::showOpenThreads() {
    ThreadListQuery query = m_query;
    query.showOpenThreads();
    setQuery(query);
}

void OverlayList::clearSearch() {
    // Read before the query is cleared, so removing filter tags alone sends no text signal.
    const bool hadText = !m_query.searchInput().text.isEmpty();
    ThreadListQuery query = m_query;
    query.clearSearch();
    setQuery(query);
    if (hadText) {
        Q_EMIT searchTextReplaced(QString());
    }
}

ListedThreads OverlayList::matches() const {
    return matches(m_services.clock.now());
}

ListedThreads OverlayList::matches(Date date) const {
    return listing(date).matches;
}

ThreadListCounts OverlayList::counts(Date date) const {
    return listing(date).counts;
}

// The reference points into the cache and holds only until a later call lists again, which is why
// the public methods return copies.
const OverlayList::Listing& OverlayList::listing(Date date) const {
    const ThreadStore& store = m_services.store;
    const ThreadQuery query{.text = m_query.text(),
                            .tagIDs = m_query.filterTagIDs(),
                            .resolvedOnly = m_query.showingResolved(),
                            .snoozedOnly = m_query.showingSnoozed(),
                            .now = date,
                            .calendar = m_services.clock.calendar()};
    // Every key and every view asks for the list; the store searches again only when something it lists
    // by could have changed. The period and the counts depend on the threads alone, so a key that only
    // changes the query keeps them rather than walking every thread for them again.
    const bool sameThreads = m_listing && m_listing->storeRevision == m_storeRevision &&
                             m_listing->period.contains(date) && m_listing->query.calendar == query.calendar;
    if (sameThreads && sameQuery(m_listing->query, query)) {
        return *m_listing;
    }
    ListedThreads matches = store.matches(query);
    if (sameThreads) {
        // The period and counts are copied out of the old listing before the new one replaces it.
        m_listing = Listing{query, m_listing->period, m_storeRevision, std::move(matches), m_listing->counts};
    } else {
        // The store counts from the listing the search just made.
        m_listing = Listing{query, listingPeriod(store.threads(), date, query.calendar), m_storeRevision,
                            std::move(matches), store.listCounts(date, query.calendar)};
    }
    return *m_listing;
}

void OverlayList::select(const std::optional<QUuid>& id) {
    if (id != m_selectedID) {
        m_selectedID = id;
        Q_EMIT selectionChanged();
    }
}

void OverlayList::selectFirstMatch() {
    select(firstID(matches()));
}

void OverlayList::moveSelection(qsizetype offset, Wrapping wrapping) {
    const ListedThreads current = matches();
    if (current.isEmpty()) {
        select(std::nullopt);
        return;
    }
    // A selection that is missing from the list counts as its first row, so the step starts from
    // there.
    const qsizetype index = m_selectedID ? current.indexOf(*m_selectedID).value_or(0) : 0;
    select(current.at(steppedIndex(index, offset, current.size(), wrapping)).id());
}

void OverlayList::keepSelectionListed() {
    const ListedThreads current = matches();
    if (!m_selectedID || !current.indexOf(*m_selectedID)) {
        select(firstID(current));
    }
}

void OverlayList::takeUp(const QUuid& id) {
    select(id);
    // Measured while the thread is still listed, before a review can move it elsewhere. Typed
    // words make it a position in the whole list; without them it is one within the section.
    m_reviewPosition = ReviewPosition::of(matches(), id, !searchQuery().isEmpty());
}

void OverlayList::forgetReviewPosition() {
    m_reviewPosition = std::nullopt;
}

void OverlayList::selectAfterReview(Date date) {
    // Pairs the position noted earlier with the list as it stands now. The position is kept, so
    // forgetting it is up to the caller.
    select(ReviewPosition::next(m_reviewPosition, matches(date)));
}

void OverlayList::returnTo(const Place& place) {
    // Restored as noted, without checking that the thread is still listed.
    select(place.selectedID);
    m_reviewPosition = place.reviewPosition;
}

void OverlayList::copyUpdate() {
    if (m_stage.screen().kind() != OverlayScreen::Kind::list) {
        return;
    }
    const QList<ListedThread> listed = matches().toList();
    // An empty list leaves the pasteboard as it was and shows no notice.
    if (listed.isEmpty()) {
        return;
    }
    if (!m_services.pasteboard.copy(CopiedUpdate::text(listed))) {
        m_status.cue(SoundCue::error);
        m_status.setError(QStringLiteral("The update could not be copied. Try again."));
        return;
    }
    m_status.setNotice(OverlayNotice::make(listed.size() == 1
                                               ? QStringLiteral("Copied 1 thread.")
                                               : QStringLiteral("Copied %1 threads.").arg(listed.size())));
    m_status.cue(SoundCue::updateCopied);
}

void OverlayList::storeChanged() {
    // Raised before the signal, so a slot that asks for the matches gets a new search rather than
    // the cached listing. The selection is not touched here.
    ++m_storeRevision;
    Q_EMIT matchesChanged();
}

void OverlayList::tagsChanged() {
    // Must come before selectFirstMatch, which would otherwise choose from the listing made with
    // the old tags.
    ++m_storeRevision;
    // A tag that left the store (merged, or dropped with its last thread) filters nothing any more.
    QSet<QUuid> known;
    for (const WorkTag& tag : m_services.store.tags()) {
        known.insert(tag.id);
    }
    QList<QUuid> kept = m_query.filterTagIDs();
    kept.removeIf([&known](const QUuid& id) { return !known.contains(id); });
    ThreadListQuery query = m_query;
    query.setFilterTagIDs(kept);
    setQuery(query);
    selectFirstMatch();
    Q_EMIT matchesChanged();
}

} // namespace vorla
