#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"
#include "Features/Overlay/Commands/Palette/OverlayActionsPalette.h"
#include "Features/Overlay/Commands/Palette/ShownActionsPalette.h"
#include "Features/Overlay/Session/OverlayTextInput.h"

#include <QWidget>
#include <functional>

class QLabel;
class QListView;
class QStackedWidget;

namespace vorla {

class CommandHint;
class OverlayActionsModel;
class OverlayTextField;

// The actions palette's card: a search field with the header beside it, the rows that match the typed
// words with one runnable row selected, and the Select and Run hints. Its keys reach it through the
// overlay's key router: arrows and Tab move the selection, Return runs it as a click does, Escape, Ctrl+K and
// Ctrl+W close. It reports the two outcomes and leaves it to its presenter to close first and run the row
// after; its search and selection live as long as it does.
class OverlayActionsView final : public QWidget, public ShownActionsPalette {
    Q_OBJECT

public:
    using Close = std::function<void()>;
    using Run = std::function<void(const OverlayAction&)>;

    OverlayActionsView(const QString& context, const QList<OverlayAction>& actions, int maximumHeight,
                       Close close, Run run, QWidget* parent = nullptr);
    ~OverlayActionsView() override;

    // Gives the search field the keyboard, once the card is on screen.
    void focusSearch();
    // The height the whole card may take; the row list scrolls beyond it.
    void setMaximumCardHeight(int height);
    // What the card shows: the typed words, the matching rows and the selection.
    const OverlayActionsPalette& state() const { return m_palette; }

    void dismiss() override;
    void runSelection() override;
    void moveSelection(int offset) override;

Q_SIGNALS:
    void inputChanged();

private:
    QWidget* buildHeader(const QString& context);
    QWidget* buildFooter();
    void setInput(const OverlayTextInput& input);
    void clicked(int row);
    void refresh();
    void fitList();
    void setBodyHeight(int height);
    void scrollToSelection();

    OverlayActionsPalette m_palette;
    OverlayTextInput m_input;
    int m_maximumHeight;
    const Close m_close;
    const Run m_run;
    OverlayActionsModel* m_model;
    OverlayTextField* m_field = nullptr;
    QStackedWidget* m_body = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_empty = nullptr;
    CommandHint* m_runHint = nullptr;
};

} // namespace vorla
