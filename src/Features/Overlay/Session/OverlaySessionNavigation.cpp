// Navigation between the list, the new-thread screen and a thread's screen; the search, its filter tokens and
// the list switches; the list selection and the review position that keeps the user's place in the list.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Threads/TagCompletion.h"
#include "Features/Threads/TagInput.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

namespace {

QList<ListedThread> matchesInSection(const QList<ListedThread>& matches, ThreadSection section) {
    QList<ListedThread> kept;
    std::ranges::copy_if(matches, std::back_inserter(kept),
                         [section](const ListedThread& match) { return match.thread.section() == section; });
    return kept;
}

std::optional<QUuid> firstID(const QList<ListedThread>& matches) {
    return matches.isEmpty() ? std::nullopt : std::optional(matches.first().id());
}

qsizetype indexOfThread(const QList<ListedThread>& matches, const QUuid& id) {
    const auto found =
        std::ranges::find_if(matches, [&id](const ListedThread& match) { return match.id() == id; });
    return found == matches.end() ? -1 : std::distance(matches.begin(), found);
}

} // namespace

QString OverlaySession::searchQuery() const {
    QString text = m_searchInput.text;
    // A hashtag being typed is on its way to becoming a filter token, so it takes no part in the query.
    if (const std::optional<TagCompletion> completion = TagCompletion::query(text, m_searchInput.selection)) {
        const TextRange range = completion->range;
        if (range.location >= 0 && range.length >= 0 && range.end() <= text.size()) {
            text = text.remove(range.location, range.length).trimmed();
        }
    }
    return TagInput::parse(text).title;
}

QList<ListedThread> OverlaySession::matches(Date date) const {
    return m_store.matches({.text = searchQuery(),
                            .tagIDs = m_filterTagIDs,
                            .resolvedOnly = m_showingResolved,
                            .snoozedOnly = m_showingSnoozed,
                            .now = date,
                            .calendar = clock.calendar()});
}

void OverlaySession::selectFirstMatch() {
    setSelectedID(firstID(matches()));
}

void OverlaySession::moveSelection(qsizetype offset, bool wrapping) {
    const QList<ListedThread> current = matches();
    if (current.isEmpty()) {
        setSelectedID(std::nullopt);
        return;
    }
    const qsizetype count = current.size();
    const qsizetype index = m_selectedID ? std::max<qsizetype>(indexOfThread(current, *m_selectedID), 0) : 0;
    qsizetype target = index + offset;
    target = wrapping ? ((target % count) + count) % count : std::clamp<qsizetype>(target, 0, count - 1);
    setSelectedID(current.at(target).id());
}

void OverlaySession::open(const QUuid& id, bool preservingVisits) {
    const std::optional<WorkThread> opened = m_store.thread(id);
    if (!opened) {
        return;
    }
    if (!preservingVisits) {
        setThreadVisits({});
    }
    clearPlacesDraft();
    setTool(std::nullopt);
    setHistoryUpdatesExpanded(false);
    setSelectedID(id);
    // While the screen is still the list, the matches are the ones the user saw.
    captureReviewPosition(id);
    setScreen(Screen::detail(id));
    setTitleInput(OverlayTextInput::caretAtEnd(opened->title));
    setStatusInput({});
    setTurn(opened->currentTurn());
    setReopening(false);
    setError(std::nullopt);
}

void OverlaySession::create() {
    setThreadVisits({});
    setScreen(Screen::create());
    setTool(std::nullopt);
    clearPlacesDraft();
    // Hashtags stay in the title: saving the new thread turns them into its tags.
    setTitleInput(OverlayTextInput::caretAtEnd(m_searchInput.text.trimmed()));
    setStatusInput({});
    QStringList tagNames;
    for (const WorkTag& tag : m_store.tags()) {
        if (m_filterTagIDs.contains(tag.id)) {
            tagNames.append(tag.name);
        }
    }
    setDraftTagNames(tagNames);
    setTurn(ThreadTurn::mine);
    setReopening(false);
    setError(std::nullopt);
    setReviewPosition(std::nullopt);
}

void OverlaySession::back() {
    if (m_tool) {
        switch (m_tool->kind()) {
        case Tool::Kind::placeEditor:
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
    setScreen(Screen::list());
    clearPlacesDraft();
    setStatusInput({});
    setReopening(false);
    setError(std::nullopt);
    const QList<ListedThread> current = matches();
    if (!m_selectedID || indexOfThread(current, *m_selectedID) < 0) {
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

bool OverlaySession::returnToSourceThread() {
    while (!m_threadVisits.isEmpty()) {
        QList<ThreadVisit> visits = m_threadVisits;
        const ThreadVisit visit = visits.takeLast();
        setThreadVisits(visits);
        const std::optional<QUuid> sourceID = visit.screen.detailID();
        const std::optional<WorkThread> source = sourceID ? m_store.thread(*sourceID) : std::nullopt;
        if (sourceID && !source) {
            // The thread the user came from is gone; an older visit may still lead somewhere.
            continue;
        }
        setScreen(visit.screen);
        // An unedited title follows a rename made meanwhile (for example by an undo on the linked thread);
        // an edited one is never overwritten.
        if (source && visit.savedTitle && unicode::canonicallyEqual(visit.title.text, *visit.savedTitle) &&
            !unicode::canonicallyEqual(source->title, visit.title.text)) {
            setTitleInput(OverlayTextInput::caretAtEnd(source->title));
        } else {
            setTitleInput(visit.title);
        }
        setTitleBeforeEditing(visit.titleBeforeEditing);
        setStatusInput(visit.status);
        setTurn(visit.turn);
        setReopening(visit.reopening);
        setPlacesDraft(visit.places);
        setDraftUndoHistory(visit.undo);
        setDraftRedoHistory(visit.redo);
        setTool(visit.tool);
        setPreferredPlaceID(visit.preferredPlaceID);
        setSelectedID(visit.selectedID);
        setReviewPosition(visit.reviewPosition);
        setHistoryUpdatesExpanded(visit.historyExpanded);
        setDraftTagNames(visit.draftTagNames);
        setError(std::nullopt);
        setNotice(std::nullopt);
        return true;
    }
    return false;
}

void OverlaySession::toggleResolvedThreads() {
    toggleListSwitch(true);
}

void OverlaySession::toggleSnoozedThreads() {
    toggleListSwitch(false);
}

void OverlaySession::toggleListSwitch(bool resolved) {
    if (m_screen.kind() != Screen::Kind::list) {
        return;
    }
    // At most one switch is on.
    if (resolved) {
        setShowingResolved(!m_showingResolved);
        setShowingSnoozed(false);
    } else {
        setShowingSnoozed(!m_showingSnoozed);
        setShowingResolved(false);
    }
    setSelectedSearchFilter(std::nullopt);
    setTagCycle(std::nullopt);
    setDismissedCompletion(std::nullopt);
    selectFirstMatch();
}

bool OverlaySession::backspaceSearchFilter() {
    if (!m_searchInput.text.isEmpty()) {
        return false;
    }
    if (!m_selectedSearchFilter) {
        if (!m_filterTagIDs.isEmpty()) {
            setSelectedSearchFilter(SearchFilter::tag(m_filterTagIDs.last()));
        } else if (m_showingSnoozed) {
            setSelectedSearchFilter(SearchFilter::snoozed());
        } else if (m_showingResolved) {
            setSelectedSearchFilter(SearchFilter::resolved());
        } else {
            return false;
        }
        return true;
    }
    switch (m_selectedSearchFilter->kind) {
    case SearchFilter::Kind::tag:
        removeFilter(m_selectedSearchFilter->tagID);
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
    QList<QUuid> ids = m_filterTagIDs;
    ids.removeAll(tagID);
    setFilterTagIDs(ids);
    setSelectedSearchFilter(std::nullopt);
    selectFirstMatch();
}

void OverlaySession::captureReviewPosition(const QUuid& id) {
    const QList<ListedThread> current = matches();
    const qsizetype index = indexOfThread(current, id);
    if (index < 0) {
        setReviewPosition(std::nullopt);
        return;
    }
    // Only a text query switches to the search form; filters and switches keep the sections.
    if (!searchQuery().isEmpty()) {
        setReviewPosition(ReviewPosition{ReviewPosition::Search{index}});
        return;
    }
    const ThreadSection section = current.at(index).thread.section();
    const qsizetype indexInSection = indexOfThread(matchesInSection(current, section), id);
    setReviewPosition(ReviewPosition{ReviewPosition::Section{section, indexInSection}});
}

void OverlaySession::finishReview(Date date) {
    // Back on the thread a link was followed from: the list keeps its place untouched.
    if (returnToSourceThread()) {
        return;
    }
    const QList<ListedThread> current = matches(date);
    std::optional<QUuid> next;
    if (!m_reviewPosition) {
        next = firstID(current);
    } else if (const auto* search = std::get_if<ReviewPosition::Search>(&m_reviewPosition->value)) {
        if (!current.isEmpty()) {
            next = current.at(std::min(search->index, current.size() - 1)).id();
        }
    } else {
        const auto& position = std::get<ReviewPosition::Section>(m_reviewPosition->value);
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
            next = later->id();
        } else if (!section.isEmpty()) {
            next = section.last().id();
        } else if (!current.isEmpty()) {
            next = current.last().id();
        }
    }
    setSelectedID(next);
    setScreen(Screen::list());
    clearPlacesDraft();
    setStatusInput({});
    setReopening(false);
    setTool(std::nullopt);
}

} // namespace vorla
