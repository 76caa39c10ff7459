/*
 * Turns the history's events into finished rows and publishes them to a list view. The stage, the
 * history and the store lead to one coalesced refresh, which builds a new row list, compares it
 * with the rows held and announces just what differs: nothing, changed data or a reset. The new
 * rows are in place before selectionChanged goes out, so a slot can call selectedRow at once. Rows
 * keep the order of events(), and the "Latest" mark depends on the newest coming first.
 */
#include "Features/Overlay/Views/History/HistoryListModel.h"

#include "DesignSystem/InlineMarkdown.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/History/HistoryTurnStyle.h"
#include "Features/Threads/ThreadStore.h"

#include <algorithm>

namespace vorla {

const QString HistoryListModel::latestText = QStringLiteral("Latest");
const QString HistoryListModel::placesUpdatedText = QStringLiteral("Places updated");

HistoryListModel::HistoryListModel(const OverlayScene& scene, const HistoryEditor& history, QObject* parent)
    : QAbstractListModel(parent)
    , m_history(history)
    , m_calendar(scene.clock().calendar())
    , m_refresh(new CoalescedRefresh([this] { refresh(); }, this)) {
    m_refresh->follow(&scene.stage(), &OverlayStage::screenChanged);
    m_refresh->follow(&history, &HistoryEditor::changed);
    m_refresh->follow(&scene.store(), &ThreadStore::threadsChanged);
    // Run directly rather than through the coalesced refresh, so the rows are there when the
    // constructor returns.
    refresh();
}

QString HistoryListModel::dateTime(Date date, const Calendar& calendar) {
    return calendar.format(date, QStringLiteral("yMMMdjmm"));
}

void HistoryListModel::flush() {
    m_refresh->flush();
}

void HistoryListModel::refresh() {
    const QList<ThreadEvent> events = m_history.events();
    const std::optional<QUuid>& selected = m_history.selectedID();
    QList<Item> items;
    items.reserve(events.size());
    for (const ThreadEvent& event : events) {
        const ThreadEvent::Update* update = event.update();
        // The mark needs items to be still empty, so with a resolution first and an update second
        // neither row gets it.
        items.append({.event = event,
                      .dateTime = dateTime(event.timestamp(), m_calendar),
                      // A resolution is never the latest status, even when it is the newest event.
                      .latest = update && items.isEmpty(),
                      .body = update ? InlineMarkdown::render(update->text)
                                     : StyledText::plain(QStringLiteral("Resolved")),
                      .selected = update && selected == update->id});
    }
    // A signal may change nothing that is shown here; equal rows then cause no signal and no new
    // layout.
    if (items == m_items) {
        return;
    }
    // Compares the events alone, and lists of different length count as different. With the same
    // events only the parts worked out from them, such as the selection, can differ.
    const bool sameEvents = std::ranges::equal(items, m_items, {}, &Item::event, &Item::event);
    // Read before m_items is replaced, because selectedRow looks in m_items.
    const std::optional<int> before = selectedRow();
    if (sameEvents) {
        m_items = items;
        // The list has a last row here: two empty lists are equal and have already returned above.
        Q_EMIT dataChanged(index(0), index(static_cast<int>(m_items.size()) - 1));
    } else {
        beginResetModel();
        m_items = items;
        endResetModel();
    }
    // A reset makes the view drop its own selection, so the signal goes out after one even when
    // the selected row number is the same as before.
    if (!sameEvents || selectedRow() != before) {
        Q_EMIT selectionChanged();
    }
}

std::optional<int> HistoryListModel::selectedRow() const {
    const auto found = std::ranges::find(m_items, true, &Item::selected);
    return found == m_items.end() ? std::nullopt : std::optional(static_cast<int>(found - m_items.begin()));
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) {
        return {};
    }
    const Item& item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.body.text;
    case Qt::AccessibleTextRole: {
        QStringList parts{item.dateTime};
        if (item.latest) {
            parts << latestText;
        }
        if (const ThreadEvent::Update* update = item.update()) {
            parts << HistoryTurnStyle::label(update->turn);
        }
        parts << item.body.text;
        if (item.changedPlaces()) {
            parts << placesUpdatedText;
        }
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

Qt::ItemFlags HistoryListModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= m_items.size() || !m_items.at(index.row()).update()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace vorla
