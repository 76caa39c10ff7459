#pragma once

#include "Features/Overlay/Commands/History/HistoryCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace vorla {

class ImageView;
class HistoryEditor;
class OverlayScene;
class ResponsibilitySelector;
class StatusComposerOption;
class StatusTextEditor;

// The card in which one saved status is corrected: its text; on the thread's latest status the choice of
// whose turn it gives, elsewhere that turn read-only with the reason; and a note while saving will put the
// earlier Places back. Everything it edits lives in the draft, which it outlives safely: once the draft
// has gone it shows and changes nothing. The keys are the History router's.
class HistoryStatusEditor final : public QWidget {
    Q_OBJECT

public:
    // Shows the draft and changes it through the commands.
    HistoryStatusEditor(const OverlayScene& scene, const HistoryEditor& history,
                        const HistoryCommands& commands, OverlayFocus& focus, const HistoryEditorDraft& draft,
                        QWidget* parent = nullptr);
    ~HistoryStatusEditor() override;

    const HistoryEditorDraft* draft() const { return m_draft; }
    StatusTextEditor* textEditor() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeBottomBar();
    void choose(int turnIndex);
    void refresh();
    void releaseField();

    const HistoryEditor& m_history;
    HistoryCommands m_commands;
    // The overlay's focus goes before the widgets it owns when the whole overlay goes.
    const QPointer<OverlayFocus> m_focus;
    QPointer<const HistoryEditorDraft> m_draft;
    StatusTextEditor* m_text;
    QLabel* m_revertNote;
    QWidget* m_bottomBar;
    QWidget* m_choice;
    ResponsibilitySelector* m_selector;
    QList<StatusComposerOption*> m_options;
    QLabel* m_tabHint;
    QWidget* m_savedTurn;
    ImageView* m_savedTurnImage;
    QLabel* m_savedTurnLabel;
    QLabel* m_reason;
    bool m_holdsField = false;
};

} // namespace vorla
