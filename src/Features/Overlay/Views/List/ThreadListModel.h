#pragma once

#include "Features/Overlay/Views/List/ThreadListText.h"
#include "Features/Threads/ThreadMatching.h"
#include "Features/Threads/ThreadModels.h"
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantAnimation>
#include <optional>

namespace vorla {

class AppPreferences;
class CoalescedRefresh;
class OverlayList;
class ThreadStore;

// The list screen's rows as the overlay's list holds them: section headers with their threads while nothing
// is typed, one flat list of results while searching, or the empty state. It follows the list and the
// preferences by itself, rebuilding once per turn of the event loop; only the moment the list is drawn for
// comes from outside.
class ThreadListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { OpacityRole = Qt::UserRole + 1 };

    struct Item {
        enum class Kind { header, row, empty };
        Kind kind = Kind::row;
        ThreadSection section = ThreadSection::yourTurn;
        std::optional<ListedThread> listed = std::nullopt;
        bool selected = false;
    };

    // Drawn for `now` until told another moment.
    ThreadListModel(const OverlayList& list, const ThreadStore& store, AppPreferences& preferences, Date now,
                    QObject* parent = nullptr);

    void setNow(Date now);
    Date now() const { return m_now; }
    const Calendar& calendar() const { return m_calendar; }
    ThreadAging aging() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The rows come a few screenfuls at a time, as the list is scrolled towards its end or the selection
    // is paged there: a hundred thousand matches cost what the rows seen cost.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Only thread rows can be selected: headers and the empty state are read, never chosen.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const Item& item(int row) const { return m_items.at(row); }
    qsizetype matchCount() const { return m_matches.size(); }
    // How many threads each list holds, as of the last rebuild.
    const ThreadListCounts& listCounts() const { return m_listCounts; }
    bool isSearching() const;
    ThreadListText::ListState listState() const;
    // The full match of one listed row, worked out the first time the row is shown.
    const ThreadMatch& details(int row) const;
    QStringList tagNames(const WorkThread& thread) const;
    // The row of the selected thread, if it is listed. A selected thread beyond the rows so far is listed
    // with the rows up to it.
    std::optional<int> selectedRow() const;

    static QString sectionTitle(ThreadSection section);

Q_SIGNALS:
    // The rows were rebuilt (a new query, list, store change or moment).
    void rebuilt();
    // Sent just before a rebuild for a store change, a new moment or new preferences: what a thread's row
    // shows may have changed, not only which rows there are.
    void rowContentsChanged();

private:
    void rebuild();
    void rebuildWithNewContents();
    void refreshSelection();
    void dimWaiting(bool animated);
    void setWaitingOpacity(qreal opacity);
    // The rows of the matches not yet listed, through the match at `last`: each thread, under its section's
    // header while nothing is typed.
    QList<Item> itemsThrough(qsizetype last);
    void fetchThrough(qsizetype last);
    std::optional<qsizetype> selectedMatch() const;
    bool isVeryStale(const WorkThread& thread) const;
    // A Waiting header, or a Waiting row that is not very stale: it fades with its section.
    bool isDimmable(int row) const;

    const OverlayList& m_list;
    const ThreadStore& m_store;
    AppPreferences& m_preferences;
    const Calendar m_calendar = Calendar::current();
    Date m_now;
    ListedThreads m_matches;
    qsizetype m_fetched = 0; // how many of the matches have rows
    QList<Item> m_items;
    ThreadListCounts m_listCounts;
    QString m_query;
    QHash<QUuid, QString> m_tagNames;
    mutable QHash<int, ThreadMatch> m_details;
    // Whether a Waiting row's thread is very stale, worked out when the row is first drawn.
    mutable QHash<int, bool> m_veryStale;
    qreal m_waitingOpacity = 1;
    QVariantAnimation m_dimming;
    CoalescedRefresh* m_rebuild;
    bool m_contentsChanged = false;
    bool m_announcingReset = false;
};

} // namespace vorla
