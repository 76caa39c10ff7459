#pragma once

#include "Features/Overlay/Session/List/ReviewPosition.h"
#include "Features/Overlay/Session/List/ThreadListQuery.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Threads/ThreadMatching.h"

#include <QObject>
#include <optional>

namespace vorla {

class OverlayStage;
class OverlayStatusLine;
struct OverlaySessionServices;

// The list screen of the overlay: the search with its filter tokens and list switches, the selected thread,
// and where the thread taken up last stood in the list. The list asks the store once for each query, store
// change and listing period, and keeps the selection on what the user sees: typing, a switch or a filter
// selects the first match, and a tag that leaves the store takes its filter along.
class OverlayList final : public QObject {
    Q_OBJECT

public:
    // The selection and review position that a followed thread link returns to.
    struct Place {
        std::optional<QUuid> selectedID;
        std::optional<ReviewPosition> reviewPosition;
    };

    // Selects the first match of the empty query. The services, the stage and the status line outlive the
    // list.
    OverlayList(const OverlaySessionServices& services, const OverlayStage& stage, OverlayStatusLine& status);

    const ThreadListQuery& query() const { return m_query; }
    const OverlayTextInput& searchInput() const { return m_query.searchInput(); }
    // The typed words without hashtags, the text the store searches for.
    QString searchQuery() const { return m_query.text(); }
    // New text selects the first match, unmarks the marked token and ends tag completion made for other text;
    // a caret move alone changes none of them.
    void setSearchInput(const OverlayTextInput& input);
    // An accepted tag completion: the tag filters the list, and the search field keeps `remaining`.
    void addFilter(const QUuid& tagID, const OverlayTextInput& remaining);
    void removeFilter(const QUuid& tagID);
    // Backspace in the empty search field marks the last token, then removes it. False when the field holds
    // text or there is no token.
    bool backspaceSearchFilter();
    // Only on the list screen: at most one switch is on, and the first match is selected.
    void toggleResolvedThreads();
    void toggleSnoozedThreads();
    // Both switches off: the open threads.
    void showOpenThreads();
    // No text and no filter tag; the switches stay. The selection stays too, for the caller to keep listed:
    // a thread selected before is still the one the user had in mind.
    void clearSearch();

    // The list as the user sees it at the clock's moment, or at `date`.
    ListedThreads matches() const;
    ListedThreads matches(Date date) const;
    // How many threads each list holds at `date`, whatever the search and its filter tags.
    ThreadListCounts counts(Date date) const;

    const std::optional<QUuid>& selectedID() const { return m_selectedID; }
    void select(const std::optional<QUuid>& id);
    void selectFirstMatch();
    void moveSelection(qsizetype offset, Wrapping wrapping);
    // Keeps a listed selection; else the first match.
    void keepSelectionListed();

    const std::optional<ReviewPosition>& reviewPosition() const { return m_reviewPosition; }
    // Selects the thread taken up and notes where it stands in the list the user sees.
    void takeUp(const QUuid& id);
    void forgetReviewPosition();
    // Selects the thread that followed the one taken up, as the list stands at `date`.
    void selectAfterReview(Date date);

    Place place() const { return {m_selectedID, m_reviewPosition}; }
    void returnTo(const Place& place);

    // Copies every listed thread as plain text.
    void copyUpdate();

Q_SIGNALS:
    void queryChanged();
    void selectionChanged();
    // The store changed: the matches may differ.
    void matchesChanged();
    // Tag completion made for another search text ends: a completion dismissed for `text` stays dismissed
    // (none: every dismissal ends).
    void searchTextReplaced(const std::optional<QString>& text);

private:
    struct Listing {
        ThreadQuery query;
        ListingPeriod period;
        quint64 storeRevision = 0;
        ListedThreads matches;
        ThreadListCounts counts;
    };

    void setQuery(const ThreadListQuery& query);
    // New text also selects the first match, unmarks the marked token and ends stale tag completion.
    void applyQuery(ThreadListQuery query);
    void toggleSwitch(SearchFilter::Kind list);
    // The matches and counts at `date`, listed again only when the query or what it lists could differ.
    const Listing& listing(Date date) const;
    void storeChanged();
    void tagsChanged();

    const OverlaySessionServices& m_services;
    const OverlayStage& m_stage;
    OverlayStatusLine& m_status;
    ThreadListQuery m_query;
    std::optional<QUuid> m_selectedID;
    std::optional<ReviewPosition> m_reviewPosition;
    quint64 m_storeRevision = 0;
    mutable std::optional<Listing> m_listing;
};

} // namespace vorla
