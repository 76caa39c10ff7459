/*
 * Keeps the edited text, turn and Places choice apart from the saved status, and signals a change
 * only when a setter brings a different value, so a view that writes the same value back starts no
 * loop.
 */
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"

namespace vorla {

HistoryEditorDraft::HistoryEditorDraft(const ThreadEvent::Update& status, QObject* parent)
    : QObject(parent)
    , m_eventID(status.id)
    , m_input(OverlayTextInput::caretAtEnd(status.text))
    , m_turn(status.turn) {}

void HistoryEditorDraft::setInput(const OverlayTextInput& input) {
    if (m_input == input) {
        return;
    }
    // Stored before the signal, as in the other setters, so a slot that reads the draft sees the
    // new value.
    m_input = input;
    Q_EMIT inputChanged();
}

void HistoryEditorDraft::setTurn(ThreadTurn turn) {
    if (m_turn == turn) {
        return;
    }
    m_turn = turn;
    Q_EMIT turnChanged();
}

void HistoryEditorDraft::setRevertsPlaces(bool revertsPlaces) {
    if (m_revertsPlaces == revertsPlaces) {
        return;
    }
    m_revertsPlaces = revertsPlaces;
    Q_EMIT revertsPlacesChanged();
}

} // namespace vorla
