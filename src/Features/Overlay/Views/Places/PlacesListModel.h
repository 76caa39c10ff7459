#pragma once

#include "Features/Places/PlaceIconContent.h"
#include "Features/Threads/ThreadModels.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QList>
#include <optional>

namespace vorla {

class CoalescedRefresh;
class OverlayFocus;
class OverlayScene;
class PlacesEditor;
class ThreadComposer;
class PlaceFavicons;
class PlacesComparison;

// The rows of the Places list: the Places of the composer's draft with the saved ones it removes kept in
// their places, each with what its row shows, worked out once per change of the draft, the page titles,
// the threads or a favicon. The focus moving among the rows changes only the two rows it leaves and reaches.
class PlacesListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    struct Row {
        ThreadReference place;
        QString title;
        // Pending removal: shown struck out until the update is saved.
        bool removed = false;
        bool selected = false;
        // A thread link whose thread is gone.
        bool unavailable = false;
        // Added, edited, moved or removed by the draft.
        bool changed = false;
        // What Ctrl+Return does to the Place, shown on the selected row; empty where nothing is shown.
        QString actionTitle;
        // "1" to "9", "⌘↩" past the ninth; empty for a removed Place or one without a value.
        QString keycap;
        PlaceIconContent icon;
        QImage favicon;
        QString toolTip;
        QString accessibleValue;
        QString accessibleHint;
    };

    PlacesListModel(const OverlayScene& scene, const PlacesEditor& places, const ThreadComposer& composer,
                    OverlayFocus& focus, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const Row& row(int index) const { return m_rows.at(index); }
    std::optional<int> rowOf(const QUuid& placeID) const;
    // The rows as the state now stands, without waiting for the coalesced refresh.
    void flush();

Q_SIGNALS:
    void rebuilt();

private:
    void rebuild();
    Row makeRow(const ThreadReference& place, qsizetype number, const PlacesComparison& comparison) const;
    std::optional<int> focusedRow() const;
    static void setSelected(Row& row, bool selected);
    void followFocus();

    const PlacesEditor& m_places;
    OverlayFocus& m_focus;
    PlaceFavicons* m_favicons;
    CoalescedRefresh* m_refresh;
    QList<Row> m_rows;
    QHash<QUuid, int> m_rowIndices;
    std::optional<int> m_selectedRow;
};

} // namespace vorla
