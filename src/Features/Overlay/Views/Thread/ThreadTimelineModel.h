#pragma once

#include "DesignSystem/StyledText.h"
#include "Features/Overlay/Views/Thread/ThreadTimelineRows.h"
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"

#include <QAbstractListModel>
#include <QList>

namespace vorla {

class CoalescedRefresh;
class HistoryEditor;
class OverlayScene;

// The open thread's timeline as the rows a painting delegate draws: newest first, each earlier day under a
// heading row of its own. It follows the store, the screen and whether the current turn's updates are
// expanded, once per turn of the event loop, and resets its rows only when they differ; only the moment
// the timeline is drawn for comes from outside.
class ThreadTimelineModel final : public QAbstractListModel {
    Q_OBJECT

public:
    struct Item {
        // A day heading stands in a row of its own, above the newest event of its day.
        std::optional<QString> heading;
        std::optional<ThreadTimelineRow> event;
        // The event's text with its Markdown rendered.
        StyledText text;

        friend bool operator==(const Item&, const Item&) = default;
    };

    ThreadTimelineModel(const OverlayScene& scene, const HistoryEditor& history, QObject* parent = nullptr);

    void setNow(Date now);
    const Calendar& calendar() const { return m_calendar; }
    const Item& item(int row) const { return m_items.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void refresh();

    const OverlayScene& m_scene;
    const HistoryEditor& m_history;
    const Calendar m_calendar;
    Date m_now;
    QList<Item> m_items;
    CoalescedRefresh* m_refresh;
};

} // namespace vorla
