#pragma once

#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"
#include "Features/Overlay/Commands/Tags/TagCommands.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;

namespace vorla {

class CommandHint;
class OverlayTextField;
class TagPicker;
class TagRowList;

// The tags tool: a field to find a tag or name a new one, the matching tags with a check mark on those the
// thread (or the new thread's draft) carries and a row to create the typed name, the message of a toggle
// that failed, and the keys in a footer. Return toggles the selected row, Tab and the arrows move it, Escape
// closes; Ctrl+K offers the picker's commands in the actions palette. Those keys are steps of the overlay's
// key router, which gives them to the picker while it is open.
class TagPickerView final : public QWidget {
    Q_OBJECT

public:
    // Shows the session's open picker and changes it through the commands. Without `showActions` the picker
    // offers no palette.
    TagPickerView(std::shared_ptr<const TagPicker> picker, const TagCommands& commands,
                  ShowActions showActions, QWidget* parent = nullptr);
    ~TagPickerView() override;

    // The height the overlay can give the picker; it bounds the list.
    void setMaximumPickerHeight(int maximumHeight);
    // The list's height: rows of the font's height plus 18, one to five of them, within the picker's room
    // less 95 but 44 at least.
    static int listHeight(int maximumHeight, qsizetype rowCount, int fontHeight);

    const TagPicker& picker() const { return *m_picker; }
    const TagRowList& list() const { return *m_list; }
    void openActions();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void applyColors();

    const std::shared_ptr<const TagPicker> m_picker;
    TagCommands m_commands;
    const ShowActions m_showActions;
    OverlayTextField* m_field;
    TagRowList* m_list;
    QLabel* m_empty;
    QWidget* m_listArea;
    QLabel* m_error;
    CommandHint* m_toggle;
    int m_maximumHeight = 0;
};

} // namespace vorla
