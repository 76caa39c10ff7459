#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorla {

// The actions palette without its widgets: the rows that match the typed words and the one selected among
// them. Only runnable rows are ever selected, and typing selects the first runnable match afresh.
class OverlayActionsPalette {
public:
    // Starts with no query and the first runnable row selected.
    explicit OverlayActionsPalette(QList<OverlayAction> actions);

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);

    // The rows whose text holds every typed word, in their order.
    const QList<OverlayAction>& matches() const { return m_matches; }
    const std::optional<QString>& selectedID() const { return m_selectedID; }
    // The selected row while it still matches and can run.
    std::optional<OverlayAction> selected() const;
    // Selects a runnable matching row; others are left alone.
    void select(const QString& id);
    // ±1 through the runnable matches, wrapping at either end; from no selection, to the first or the last.
    void moveSelection(int offset);

private:
    void selectFirstRunnable();

    QList<OverlayAction> m_actions;
    QString m_query;
    QList<OverlayAction> m_matches;
    std::optional<QString> m_selectedID;
};

} // namespace vorla
