#pragma once

#include "Features/Overlay/Session/OverlayTextInput.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace vorla {

// A token of the search field: a filter tag or one of the two list switches.
struct SearchFilter {
    enum class Kind { tag, resolved, snoozed };

    Kind kind = Kind::tag;
    QUuid tagID;

    static SearchFilter tag(const QUuid& id) { return {Kind::tag, id}; }
    static SearchFilter resolved() { return {Kind::resolved, {}}; }
    static SearchFilter snoozed() { return {Kind::snoozed, {}}; }

    friend bool operator==(const SearchFilter&, const SearchFilter&) = default;
};

inline size_t qHash(const SearchFilter& filter, size_t seed = 0) {
    return qHashMulti(seed, static_cast<int>(filter.kind), filter.tagID);
}

// What the thread list is asked for: the search field's input, the filter tags in the order they were
// added, at most one of the resolved and the snoozed lists, and the filter token marked for removal.
class ThreadListQuery {
public:
    const OverlayTextInput& searchInput() const { return m_searchInput; }
    const QList<QUuid>& filterTagIDs() const { return m_filterTagIDs; }
    bool showingResolved() const { return m_showingResolved; }
    bool showingSnoozed() const { return m_showingSnoozed; }
    const std::optional<SearchFilter>& selectedFilter() const { return m_selectedFilter; }

    // The search text without complete hashtags and without the hashtag being typed at the caret.
    QString text() const;
    // The token Backspace in the empty field marks first: the last filter tag, else the list switch that
    // is on.
    std::optional<SearchFilter> lastToken() const;

    void setSearchInput(const OverlayTextInput& input) { m_searchInput = input; }
    void setFilterTagIDs(const QList<QUuid>& ids) { m_filterTagIDs = ids; }
    void setSelectedFilter(const std::optional<SearchFilter>& filter) { m_selectedFilter = filter; }
    // Turning one list on turns the other off; either way no token stays marked.
    void toggleResolved();
    void toggleSnoozed();
    void showOpenThreads();
    // Appended unless it already filters.
    void addFilterTag(const QUuid& tagID);
    // Every occurrence; no token stays marked.
    void removeFilterTag(const QUuid& tagID);
    // No text, no filter tags, no marked token; the list switches stay.
    void clearSearch();

    friend bool operator==(const ThreadListQuery&, const ThreadListQuery&) = default;

private:
    OverlayTextInput m_searchInput;
    QList<QUuid> m_filterTagIDs;
    bool m_showingResolved = false;
    bool m_showingSnoozed = false;
    std::optional<SearchFilter> m_selectedFilter;
};

} // namespace vorla
