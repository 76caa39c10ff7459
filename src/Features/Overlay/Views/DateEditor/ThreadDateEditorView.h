#pragma once

#include "Features/Overlay/Commands/DateEditor/DateEditorCommands.h"
#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;

namespace vorla {

class CommandHint;
class DateEditorChoiceRow;
class OverlayScene;
class OverlayTextField;
class ReminderCalendarPicker;
class SettingsSwitch;
class ThreadDateEditor;
class TimeOfDayField;

// The panel in which the open thread gets a reminder or a snooze: a date typed in words with its reading
// and three suggestions under it, or a month calendar with an optional time. Return saves the highlighted
// row through the session, an empty field removes the present value, Escape steps back; the session's
// error line shows inside the panel. Its keys are steps of the overlay's key router, which gives them to the
// editor before the overlay-wide ones.
class ThreadDateEditorView final : public QWidget {
    Q_OBJECT

public:
    // For the session's open reminder or snooze tool, showing its editor and changing it through the
    // commands. Without `showActions` the editor offers no palette.
    ThreadDateEditorView(const OverlayScene& scene, std::shared_ptr<const ThreadDateEditor> editor,
                         const DateEditorCommands& commands, ShowActions showActions = {},
                         QWidget* parent = nullptr);
    ~ThreadDateEditorView() override;

    const ThreadDateEditor& editor() const { return *m_editor; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildTextMode();
    QWidget* buildCalendarMode();
    QWidget* buildFooter();
    void refresh();
    void refreshRows();
    void refreshCalendar();
    void moveFocus();
    void showActions();

    const OverlayScene& m_scene;
    const std::shared_ptr<const ThreadDateEditor> m_editor;
    DateEditorCommands m_commands;
    const ShowActions m_showActions;
    CommandHint* m_back = nullptr;
    QWidget* m_textMode = nullptr;
    OverlayTextField* m_field = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_rows = nullptr;
    QList<DateEditorChoiceRow*> m_rowViews;
    QStringList m_rowIDs;
    QWidget* m_calendarMode = nullptr;
    ReminderCalendarPicker* m_calendar = nullptr;
    SettingsSwitch* m_includesTime = nullptr;
    TimeOfDayField* m_time = nullptr;
    QLabel* m_error = nullptr;
    CommandHint* m_apply = nullptr;
    // The mode the keyboard was last given to: the field's or the calendar's.
    std::optional<bool> m_focusedMode;
};

} // namespace vorla
