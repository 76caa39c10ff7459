#pragma once

#include "DesignSystem/StyledText.h"
#include "Features/Threads/ThreadModels.h"
#include "Foundation/Calendar.h"

#include <QAbstractListModel>
#include <QList>
#include <optional>

namespace vorla {

class CoalescedRefresh;
class HistoryEditor;
class OverlayScene;

// The open thread's events as the History list shows them, newest first: each with its date and time, the
// "Latest" mark on the newest, the turn an update gave, its text with the Markdown rendered ("Resolved" for
// a resolution), whether it changed the Places and whether it is the selected status. It follows the
// session and the store once per turn of the event loop; a new selection alone changes the rows in place,
// so the list keeps its scroll position.
class HistoryListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    struct Item {
        ThreadEvent event;
        QString dateTime;
        bool latest = false;
        StyledText body;
        bool selected = false;

        const ThreadEvent::Update* update() const { return event.update(); }
        bool changedPlaces() const { return update() && update()->previousPlaces.has_value(); }

        friend bool operator==(const Item&, const Item&) = default;
    };

    HistoryListModel(const OverlayScene& scene, const HistoryEditor& history, QObject* parent = nullptr);

    const Item& item(int row) const { return m_items.at(row); }
    std::optional<int> selectedRow() const;
    // A refresh still waiting runs now.
    void flush();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Only updates can be picked; a resolution row takes no click.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static const QString latestText;
    static const QString placesUpdatedText;

    // The abbreviated date and the short time of the calendar's locale, as the rows and the editor show it.
    static QString dateTime(Date date, const Calendar& calendar);

Q_SIGNALS:
    // The selected row changed, by a new selection or new rows.
    void selectionChanged();

private:
    void refresh();

    const HistoryEditor& m_history;
    const Calendar m_calendar;
    QList<Item> m_items;
    CoalescedRefresh* m_refresh;
};

} // namespace vorla
