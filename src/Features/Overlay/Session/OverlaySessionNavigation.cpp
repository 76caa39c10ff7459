// Navigation between the list, the new-thread screen and a thread's screen; the search, its filter tokens and
// the list switches; the list selection and the review position that keeps the user's place in the list.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlaySessionState.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

namespace {

// Moves the overlay between the list, the new-thread screen and a thread's screen, and keeps the
// selected ID in step with what matches() yields. open() notes where the thread stood in the list,
// and finishReview() uses that note to pick the next row once the thread is handled. back() and
// finishReview() both try returnToSourceThread() first, so a saved visit wins over the list. Query
// changes are stored before a match is selected, because matches() reads the stored query anew on
// each call.
QList<ListedThread> matchesInSection(const QList<ListedThread>& matches, ThreadSection section) {
    QList<ListedThread> kept;
    std::ranges::copy_if(matches, std::back_inserter(kept),
                         [section](const ListedThread& match) { return match.thread.section() == section; });
    return kept;
}

// An empty list gives nullopt, so a caller can hand the result straight to setSelectedID() and
// thereby clear the selection.
std::optional<QUuid> firstID(const QList<ListedThread>& matches) {
    return matches.isEmpty() ? std::nullopt : std::optional(matches.first().id());
}

// Gives -1 for an ID that is not listed; callers either clamp that to row 0 or test for a negative
// index.
qsizetype indexOfThread(const QList<ListedThread>& matches, const QUuid& id) {
    const auto found =
        std::ranges::find_if(matches, [&id](const ListedThread& match) { return match.id() == id; });
    return found == matches.end() ? -1 : std::distance(matches.begin(), found);
}

} // namespace

// Nothing is cached here, so a caller that needs both an index and a row takes one list and uses
// it for both. The date comes from the caller, while the calendar comes from the session's clock.
QList<ListedThread> OverlaySession::matches(Date date) const {
    const ThreadListQuery& query = m_state->listQuery;
    return store().matches({.text = query.text(),
                            .tagIDs = query.filterTagIDs(),
                            .resolvedOnly = query.showingResolved(),
                            .snoozedOnly = query.showingSnoozed(),
                            .now = date,
                            .calendar = m_services.clock.calendar()});
}

void OverlaySession::selectFirstMatch() {
    setSelectedID(firstID(matches()));
}

// Steps from the selected row by offset, either wrapping round the ends or stopping at them.
void OverlaySession::moveSelection(qsizetype offset, bool wrapping) {
    const QList<ListedThread> current = matches();
    // Must come before the arithmetic below: a count of 0 would make the modulo divide by zero and
    // give the clamp an upper bound of -1.
    if (current.isEmpty()) {
        setSelectedID(std::nullopt);
        return;
    }
    const qsizetype count = current.size();
    // A missing selection, or one the current query filters out, counts as row 0.
    const qsizetype index =
        m_state->selectedID ? std::max<qsizetype>(indexOfThread(current, *m_state->selectedID), 0) : 0;
    qsizetype target = index + offset;
    // The remainder keeps the sign of its left side in C++, hence the added count. With 5 rows,
    // row 0 and offset -1, -1 % 5 is -1, plus 5 is 4, the last row; without wrapping the same step
    // is clamped to row 0.
    target = wrapping ? ((target % count) + count) % count : std::clamp<qsizetype>(target, 0, count - 1);
    setSelectedID(current.at(target).id());
}

// The thread is looked up before anything is touched, so an unknown ID leaves screen, selection
// and drafts as they were. Unless preservingVisits is set, the saved visits are dropped and a
// later back() leads to the list.
void OverlaySession::open(const QUuid& id, bool preservingVisits) {
    const std::optional<WorkThread> opened = store().thread(id);
    if (!opened) {
        return;
    }
    if (!preservingVisits) {
        m_state->setThreadVisits({});
    }
    m_state->clearPlacesDraft();
    setTool(std::nullopt);
    setHistoryUpdatesExpanded(false);
    setSelectedID(id);
    // While the screen is still the list, the matches are the ones the user saw.
    m_state->reviewPosition = ReviewPosition::of(matches(), id, !searchQuery().isEmpty());
    m_state->setScreen(Screen::detail(id));
    setTitleInput(OverlayTextInput::caretAtEnd(opened->title));
    setStatusInput({});
    setTurn(opened->currentTurn());
    m_state->setReopening(false);
    setError(std::nullopt);
}

void OverlaySession::create() {
    m_state->setThreadVisits({});
    m_state->setScreen(Screen::create());
    setTool(std::nullopt);
    m_state->clearPlacesDraft();
    // Hashtags stay in the title: saving the new thread turns them into its tags.
    setTitleInput(OverlayTextInput::caretAtEnd(m_state->listQuery.searchInput().text.trimmed()));
    setStatusInput({});
    // Turns the filter's tag IDs into names, in the order of the store's tags. A filtered ID the
    // store does not list adds no name.
    QStringList tagNames;
    for (const WorkTag& tag : store().tags()) {
        if (m_state->listQuery.filterTagIDs().contains(tag.id)) {
            tagNames.append(tag.name);
        }
    }
    m_state->setDraftTagNames(tagNames);
    setTurn(ThreadTurn::mine);
    m_state->setReopening(false);
    setError(std::nullopt);
    // A new thread has no earlier place in the list, so finishReview() will fall back to the first
    // match.
    m_state->reviewPosition = std::nullopt;
}

// Undoes one level per call: an open tool first, then a followed link, then the screen itself.
void OverlaySession::back() {
    if (m_state->tool) {
        switch (m_state->tool->kind()) {
        case Tool::Kind::placeEditor:
            // Returns at once because closePlaceEditor() goes back to the Places tool and clears
            // the error itself.
            closePlaceEditor();
            return;
        case Tool::Kind::historyEditor:
            setTool(Tool::history());
            break;
        case Tool::Kind::places:
        case Tool::Kind::history:
        case Tool::Kind::reminder:
        case Tool::Kind::snooze:
        case Tool::Kind::tags:
            setTool(std::nullopt);
            break;
        }
        setError(std::nullopt);
        return;
    }
    if (returnToSourceThread()) {
        return;
    }
    // Title, turn, draft tags, search and filters stay: the next open or create overwrites the composer's.
    m_state->setScreen(Screen::list());
    m_state->clearPlacesDraft();
    setStatusInput({});
    m_state->setReopening(false);
    setError(std::nullopt);
    const QList<ListedThread> current = matches();
    // A selection that still matches is kept; one that is missing or no longer listed gives way to
    // the first match.
    if (!m_state->selectedID || indexOfThread(current, *m_state->selectedID) < 0) {
        setSelectedID(firstID(current));
    }
}

void OverlaySession::closePlaceEditor() {
    if (!isEditingPlace()) {
        return;
    }
    setTool(Tool::places());
    setError(std::nullopt);
}

// Restores the composer, tool, selection and review position saved with a visit. True means a
// screen was restored and the caller must stop; false leaves the caller to go to the list.
bool OverlaySession::returnToSourceThread() {
    if (m_state->threadVisits.isEmpty()) {
        return false;
    }
    ThreadVisitStack visits = m_state->threadVisits;
    // The thread the user came from may be gone; an older visit may still lead somewhere.
    const std::optional<ThreadVisit> visit =
        visits.pop([this](const QUuid& id) { return store().thread(id).has_value(); });
    // Stored even when no visit was found, so that the stack left by pop() replaces the old one in
    // either case.
    m_state->setThreadVisits(visits);
    if (!visit) {
        return false;
    }
    // A visit whose screen has no thread ID has no source, and its title is restored as saved.
    const std::optional<QUuid> sourceID = visit->screen.detailID();
    const std::optional<WorkThread> source = sourceID ? store().thread(*sourceID) : std::nullopt;
    m_state->setScreen(visit->screen);
    // An unedited title follows a rename made meanwhile (for example by an undo on the linked thread); an
    // edited one is never overwritten.
    if (source && visit->savedTitle && unicode::canonicallyEqual(visit->title.text, *visit->savedTitle) &&
        !unicode::canonicallyEqual(source->title, visit->title.text)) {
        // With "Plan" both typed and saved, and "Plan B" now in the store, the field shows "Plan
        // B". Had the user typed "Plan x", the other branch would keep it.
        setTitleInput(OverlayTextInput::caretAtEnd(source->title));
    } else {
        setTitleInput(visit->title);
    }
    setTitleBeforeEditing(visit->titleBeforeEditing);
    setStatusInput(visit->status);
    setTurn(visit->turn);
    m_state->setReopening(visit->reopening);
    m_state->setPlacesDraft(visit->places);
    m_state->setDraftHistory(visit->draftHistory);
    setTool(visit->tool);
    m_state->setPreferredPlaceID(visit->preferredPlaceID);
    setSelectedID(visit->selectedID);
    // Brings back the source thread's own place in the list, which open() replaced if a linked
    // thread was opened since.
    m_state->reviewPosition = visit->reviewPosition;
    setHistoryUpdatesExpanded(visit->historyExpanded);
    m_state->setDraftTagNames(visit->draftTagNames);
    setError(std::nullopt);
    m_state->setNotice(std::nullopt);
    return true;
}

void OverlaySession::toggleResolvedThreads() {
    m_state->toggleListSwitch(true);
}

void OverlaySession::toggleSnoozedThreads() {
    m_state->toggleListSwitch(false);
}

void OverlaySession::State::toggleListSwitch(bool resolved) {
    if (screen.kind() != Screen::Kind::list) {
        return;
    }
    // Edited as a copy because setListQuery() compares it with the stored query and signals only
    // if they differ.
    ThreadListQuery query = listQuery;
    if (resolved) {
        query.toggleResolved();
    } else {
        query.toggleSnoozed();
    }
    setListQuery(query);
    session.endTagCycle();
    session.setDismissedCompletion(std::nullopt);
    session.selectFirstMatch();
}

// Takes two presses to remove a token: the first selects the last one, the second removes it.
// Returns false when there is search text or no token, so the caller knows nothing was done here.
bool OverlaySession::backspaceSearchFilter() {
    if (!m_state->listQuery.searchInput().text.isEmpty()) {
        return false;
    }
    if (!m_state->listQuery.selectedFilter()) {
        const std::optional<SearchFilter> last = m_state->listQuery.lastToken();
        if (last) {
            setSelectedSearchFilter(last);
        }
        return last.has_value();
    }
    // The resolved and snoozed tokens stand for list switches, so they go through the toggles,
    // which do nothing off the list.
    switch (m_state->listQuery.selectedFilter()->kind) {
    case SearchFilter::Kind::tag:
        removeFilter(m_state->listQuery.selectedFilter()->tagID);
        break;
    case SearchFilter::Kind::resolved:
        toggleResolvedThreads();
        break;
    case SearchFilter::Kind::snoozed:
        toggleSnoozedThreads();
        break;
    }
    return true;
}

void OverlaySession::removeFilter(const QUuid& tagID) {
    ThreadListQuery query = m_state->listQuery;
    query.removeFilterTag(tagID);
    m_state->setListQuery(query);
    selectFirstMatch();
}

// Chooses the row to select after a thread has been handled, then shows the list with a cleared
// composer.
void OverlaySession::finishReview(Date date) {
    // Back on the thread a link was followed from: the list keeps its place untouched.
    if (returnToSourceThread()) {
        return;
    }
    const QList<ListedThread> current = matches(date);
    std::optional<QUuid> next;
    if (!m_state->reviewPosition) {
        next = firstID(current);
    } else if (const auto* search = std::get_if<ReviewPosition::Search>(&m_state->reviewPosition->value)) {
        if (!current.isEmpty()) {
            // The index is capped at the last row: a saved index of 4 with 3 matches left selects
            // row 2.
            next = current.at(std::min(search->index, current.size() - 1)).id();
        }
    } else {
        const auto& position = std::get<ReviewPosition::Section>(m_state->reviewPosition->value);
        const QList<ListedThread> section = matchesInSection(current, position.section);
        if (position.index < section.size()) {
            // Normally the thread that followed the one just handled.
            next = section.at(position.index).id();
        } else if (const auto later =
                       std::ranges::find_if(current,
                                            [&position](const ListedThread& match) {
                                                return static_cast<int>(match.thread.section()) >
                                                       static_cast<int>(position.section);
                                            });
                   later != current.end()) {
            // The section has nothing at that index, so the first match of a section with a higher
            // enum value is taken. This relies on the order in which ThreadSection declares its
            // values.
            next = later->id();
        } else if (!section.isEmpty()) {
            // No later section has a match, so the selection moves up to the last thread of the
            // same section.
            next = section.last().id();
        } else if (!current.isEmpty()) {
            // Only earlier sections still have matches; the last row overall is the nearest one.
            next = current.last().id();
        }
    }
    // Still empty when nothing matches, which clears the selection.
    setSelectedID(next);
    m_state->setScreen(Screen::list());
    m_state->clearPlacesDraft();
    setStatusInput({});
    m_state->setReopening(false);
    setTool(std::nullopt);
}

} // namespace vorla
