#pragma once

#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Threads/ThreadModels.h"

#include <QList>
#include <QObject>
#include <QUuid>
#include <optional>

namespace vorla {

class HistoryEditorDraft;
class OverlayStage;

// The open thread's saved statuses: the History tool's selection, the status editor's draft that corrects
// the selected one, and whether the thread's screen shows its earlier updates expanded. The session's History
// flows save and delete through the store, which checks every rule again; the editor only decides what to
// offer.
class HistoryEditor final : public QObject {
    Q_OBJECT

public:
    // The stage outlives the editor.
    explicit HistoryEditor(const OverlayStage& stage);

    // The open thread's events, newest first.
    QList<ThreadEvent> events() const;
    const std::optional<QUuid>& selectedID() const { return m_selectedID; }
    // The status the History list points at, as a click on its row picks it.
    void select(const std::optional<QUuid>& id);
    // The status the editor edits, else the selected one; none when it is gone.
    std::optional<ThreadEvent::Update> selectedStatus() const;
    // Selects the newest status.
    void selectNewest();
    void moveSelection(qsizetype offset, Wrapping wrapping);
    // Moves a selection whose status is gone onto the newest one, while the History is open.
    void reconcileSelection();

    // The open status editor's draft; null without one.
    HistoryEditorDraft* editorDraft() const;
    bool hasChanges() const;
    bool canSave() const;
    bool canChangeResponsibility() const;
    void toggleTurn();
    // Only the latest status can put the Places back as they were before it.
    bool canRevertPlaces() const;
    void togglePlacesReversion();
    bool canDeleteStatus() const;

    bool updatesExpanded() const { return m_updatesExpanded; }
    void setUpdatesExpanded(bool expanded);

Q_SIGNALS:
    // The selection or the expanded updates.
    void changed();

private:
    QList<ThreadEvent::Update> statuses() const;

    const OverlayStage& m_stage;
    std::optional<QUuid> m_selectedID;
    bool m_updatesExpanded = false;
};

} // namespace vorla
