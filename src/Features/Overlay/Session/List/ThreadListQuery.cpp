/*
 * Holds the changes and derived values of the list's search state, leaving the plain getters and
 * setters to the header. The two list switches start off and change only here, in ways that never
 * leave both on. text() works on a copy and stores nothing, so the field keeps what was typed.
 */
#include "Features/Overlay/Session/List/ThreadListQuery.h"

#include "Features/Threads/TagCompletion.h"
#include "Features/Threads/TagInput.h"

namespace vorla {

QString ThreadListQuery::text() const {
    QString text = m_searchInput.text;
    // A hashtag being typed is on its way to becoming a filter token, so it takes no part in the query.
    if (const std::optional<TagCompletion> completion = TagCompletion::query(text, m_searchInput.selection)) {
        const TextRange range = completion->range;
        // A range that does not fit the text is skipped, leaving the text whole. For "rent #ba"
        // with location 5 and length 3, the end is 8, the size itself, so "rent " remains and is
        // trimmed to "rent".
        if (range.location >= 0 && range.length >= 0 && range.end() <= text.size()) {
            text = text.remove(range.location, range.length).trimmed();
        }
    }
    return TagInput::parse(text).title;
}

std::optional<SearchFilter> ThreadListQuery::lastToken() const {
    if (!m_filterTagIDs.isEmpty()) {
        return SearchFilter::tag(m_filterTagIDs.last());
    }
    // At most one switch is on, so the order of these two checks decides nothing.
    if (m_showingSnoozed) {
        return SearchFilter::snoozed();
    }
    if (m_showingResolved) {
        return SearchFilter::resolved();
    }
    return std::nullopt;
}

void ThreadListQuery::toggleResolved() {
    m_showingResolved = !m_showingResolved;
    m_showingSnoozed = false;
    m_selectedFilter.reset();
}

void ThreadListQuery::toggleSnoozed() {
    m_showingSnoozed = !m_showingSnoozed;
    m_showingResolved = false;
    m_selectedFilter.reset();
}

void ThreadListQuery::showOpenThreads() {
    m_showingResolved = false;
    m_showingSnoozed = false;
}

void ThreadListQuery::addFilterTag(const QUuid& tagID) {
    // A tag added again keeps its old place, which matters because lastToken() picks by position.
    if (!m_filterTagIDs.contains(tagID)) {
        m_filterTagIDs.append(tagID);
    }
}

void ThreadListQuery::removeFilterTag(const QUuid& tagID) {
    m_filterTagIDs.removeAll(tagID);
    m_selectedFilter.reset();
}

void ThreadListQuery::clearSearch() {
    m_searchInput = {};
    m_filterTagIDs.clear();
    m_selectedFilter.reset();
}

} // namespace vorla
