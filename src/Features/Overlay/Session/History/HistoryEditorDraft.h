#pragma once

#include "Features/Overlay/Session/OverlayTextInput.h"
#include "Features/Threads/ThreadModels.h"

#include <QObject>
#include <QUuid>

namespace vorla {

// One saved status being edited in the history editor.
class HistoryEditorDraft : public QObject {
    Q_OBJECT

public:
    // Starts from the saved status with the caret after its text.
    explicit HistoryEditorDraft(const ThreadEvent::Update& status, QObject* parent = nullptr);

    const QUuid& eventID() const { return m_eventID; }
    const OverlayTextInput& input() const { return m_input; }
    ThreadTurn turn() const { return m_turn; }
    // Saving also puts back the Places as they were before this status.
    bool revertsPlaces() const { return m_revertsPlaces; }

    void setInput(const OverlayTextInput& input);
    void setTurn(ThreadTurn turn);
    void setRevertsPlaces(bool revertsPlaces);

Q_SIGNALS:
    void inputChanged();
    void turnChanged();
    void revertsPlacesChanged();

private:
    const QUuid m_eventID;
    OverlayTextInput m_input;
    ThreadTurn m_turn;
    bool m_revertsPlaces = false;
};

} // namespace vorla
