/*
 * Flattens the open thread into heading and event items and answers the view's roles from them.
 * Signals from the stage, the history editor and the store, as well as setNow(), all lead to one
 * CoalescedRefresh, which calls refresh(). That rebuilds the items through
 * ThreadTimelineRows::of() and swaps them in under a model reset. Headings take rows of their own,
 * so a row number here is not an index into the thread's timeline.
 */
#include "Features/Overlay/Views/Thread/ThreadTimelineModel.h"

#include "DesignSystem/InlineMarkdown.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"
#include "Features/Threads/ThreadStore.h"

namespace vorla {

// The scene and the history are held by reference and must outlive the model. The calendar is read
// from the clock once and kept, while the moment can be replaced through setNow().
ThreadTimelineModel::ThreadTimelineModel(const OverlayScene& scene, const HistoryEditor& history,
                                         QObject* parent)
    : QAbstractListModel(parent)
    , m_scene(scene)
    , m_history(history)
    , m_calendar(scene.clock().calendar())
    , m_now(scene.clock().now())
    , m_refresh(new CoalescedRefresh([this] { refresh(); }, this)) {
    m_refresh->follow(&scene.stage(), &OverlayStage::screenChanged);
    m_refresh->follow(&history, &HistoryEditor::changed);
    m_refresh->follow(&scene.store(), &ThreadStore::threadsChanged);
    // Filled at once rather than on the first signal, so a view attached after construction finds
    // its rows.
    refresh();
}

// The new moment is stored before the request, because refresh() runs later and reads it from the
// member.
void ThreadTimelineModel::setNow(Date now) {
    if (now != m_now) {
        m_now = now;
        m_refresh->request();
    }
}

// With no thread on the stage the new list stays empty, which also clears the rows of the thread
// shown before.
void ThreadTimelineModel::refresh() {
    QList<Item> items;
    const std::optional<WorkThread> thread = m_scene.stage().thread();
    if (thread) {
        for (const ThreadTimelineRow& row :
             ThreadTimelineRows::of(*thread, m_history.updatesExpanded(), m_now, m_calendar)) {
            // The heading goes in ahead of its event: two events from yesterday become three
            // items, the heading and then both events.
            if (row.dayHeading) {
                items.append({row.dayHeading, std::nullopt, {}});
            }
            items.append({std::nullopt, row, InlineMarkdown::render(row.text)});
        }
    }
    // A new minute or an unrelated store change usually leaves the timeline as it is.
    if (items == m_items) {
        return;
    }
    beginResetModel();
    m_items = items;
    endResetModel();
}

int ThreadTimelineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant ThreadTimelineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) {
        return {};
    }
    const Item& item = m_items.at(index.row());
    // refresh() sets either the heading or the event of an item, so past this branch the event can
    // be read without a check.
    if (item.heading) {
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(*item.heading)
                                                                         : QVariant();
    }
    const ThreadEvent& event = item.event->event;
    switch (role) {
    case Qt::DisplayRole:
        return item.text.text;
    case Qt::AccessibleTextRole:
        return ThreadDetailControlsStyle::fullDateTime(event.timestamp(), m_calendar) + QStringLiteral(", ") +
               item.text.text;
    case Qt::AccessibleDescriptionRole: {
        // What the row shows beside its time and text, as drawn: a row that shows no turn label reads none.
        if (event.isResolution()) {
            return QStringLiteral("Resolved");
        }
        QStringList shown;
        // An update that starts a turn, stands above two folded updates and changed the Places
        // reads "Handed Off, 2 updates, Places updated".
        for (const std::optional<QString>& part : {item.event->turnLabel, item.event->foldedCount}) {
            if (part) {
                shown.append(*part);
            }
        }
        if (item.event->changedPlaces) {
            shown.append(ThreadTimelineRows::placesUpdated);
        }
        return shown.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

} // namespace vorla
