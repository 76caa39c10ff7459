#pragma once

#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlayTextInput.h"
#include "Features/Threads/ThreadReminder.h"
#include "Foundation/Date.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace vorla {

class AppPreferences;
class Calendar;
class OverlayStage;

// The state of the reminder or snooze editor for as long as it is open: the typed text and its reading, the
// highlighted choice, and the calendar's day and time. The session makes one each time the tool opens. It
// reads the open thread's present value from the stage and asks the session to save and to close it, so
// every store change is reported the session's way.
// The default reminder and snooze times are applied to every day chosen without a time, typed or picked;
// the stored value itself is kept exactly as it is while its text stays unchanged.
class ThreadDateEditor final : public QObject {
    Q_OBJECT

public:
    enum class Purpose { reminder, snooze };

    // One row of the list under the field.
    struct Choice {
        // "input" for the reading of the typed text, the suggestion's own id, or "calendar".
        QString id;
        QString title;
        QString detail;
        // What the row saves; none only for the calendar entry.
        std::optional<ThreadReminder> reminder;

        friend bool operator==(const Choice&, const Choice&) = default;
    };

    static QString inputID() { return QStringLiteral("input"); }
    static QString calendarID() { return QStringLiteral("calendar"); }

    // The stage and the preferences outlive the editor.
    ThreadDateEditor(Purpose purpose, OverlaySessionServices::Clock clock, const OverlayStage& stage,
                     const AppPreferences& preferences, QObject* parent = nullptr);

    Purpose purpose() const { return m_purpose; }

    // The editor comes into view: relative words count from now, and a present value is offered as its
    // text, wholly selected and highlighted.
    void appear();

    const OverlayTextInput& input() const { return m_input; }
    // A new text counts relative words from the moment of typing and highlights its reading, if any.
    void setInput(const OverlayTextInput& input);
    const std::optional<QString>& selectedID() const { return m_selectedID; }

    // The reminder, or the snooze while it lies ahead, of the open thread.
    std::optional<ThreadReminder> currentValue() const;
    // What the typed text stands for, with the default time applied.
    std::optional<ThreadReminder> parsed() const;
    std::optional<Choice> selected() const;
    QList<Choice> choices() const;
    bool inputIsEmpty() const;
    QString applyTitle() const;
    bool canApply() const;
    // "Tue 14 Sep 2025 at 09:00" (with the year) or "Tue 14 Sep".
    QString formatted(const ThreadReminder& reminder, bool withYear) const;

    // Calendar mode in place of the field.
    bool choosingDate() const { return m_choosingDate; }
    // The calendar's day and the time picker's time.
    Date date() const { return m_date; }
    void setDate(Date date);
    bool includesTime() const { return m_includesTime; }
    void setIncludesTime(bool includesTime);
    // The calendar's choice: a moment with the time, else the day.
    ThreadReminder pickerReminder() const;

    // Return: saves the calendar's choice or the highlighted row, opens the calendar from its row, or
    // removes the present value from an empty field. A text that cannot be read saves nothing.
    void applySelection();
    // Saves the row's value, or opens the calendar for the calendar entry.
    void choose(const QString& id);
    // None removes; a snooze is saved as the moment it ends. Closes the editor once the session took it; a
    // refusal leaves it open with the error.
    void save(const std::optional<ThreadReminder>& reminder);
    void openCalendar();
    // Leaves calendar mode with the calendar's choice written as text.
    void returnToInput();
    // Moves the highlight by `step` rows, wrapping at both ends.
    void moveSelection(int step);
    // Leaves the editor, saving nothing, and clears its error.
    void close();

Q_SIGNALS:
    // Any of the editor's own fields changed.
    void changed();
    // The session saves the value and closes the editor once the store took it.
    void saveRequested(const std::optional<ThreadReminder>& reminder);
    void closeRequested();

private:
    Date now() const;
    Calendar calendar() const;
    // The default time of the editor's purpose applied to a day.
    ThreadReminder applyingTime(const ThreadReminder& reminder) const;
    std::optional<ThreadReminder> parse(const QString& text) const;

    const Purpose m_purpose;
    const OverlaySessionServices::Clock m_clock;
    const OverlayStage& m_stage;
    const AppPreferences& m_preferences;
    OverlayTextInput m_input;
    std::optional<QString> m_selectedID;
    Date m_referenceDate;
    bool m_choosingDate = false;
    Date m_date;
    bool m_includesTime = false;
    // The exact value the field's text was written from.
    std::optional<ThreadReminder> m_literalReminder;
};

} // namespace vorla
