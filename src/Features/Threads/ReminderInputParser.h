#pragma once

#include "Features/Threads/ThreadReminder.h"
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"

#include <QString>
#include <optional>

namespace vorla {

// Reads the small English grammar typed into the reminder and snooze editor ("in 2 hours", "friday at 5pm",
// "14 sep", "tomorrow evening") as a whole day or an exact moment, and writes a reminder back as text it
// reads again. Pure: no state, no preferences; the editor applies the default times to the result.
class ReminderInputParser {
public:
    ReminderInputParser() = delete;

    // Nothing when the text is empty or cannot be read; never a partial result. `editing` is the moment of
    // the reminder whose text is being edited: where a day repeats the wall time the text names (the hour
    // the clocks go back), the occurrence nearer to it wins, so reading its own text back never moves it.
    static std::optional<ThreadReminder> parse(const QString& text, Date now, const Calendar& calendar,
                                               std::optional<Date> editing = std::nullopt);

    // "2025-09-14" for a day, "2025-09-14 at 09:05" for a moment (read back to the minute).
    static QString editableText(const ThreadReminder& reminder, const Calendar& calendar);
};

} // namespace vorla
