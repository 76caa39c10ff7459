/*
 * Turns a thread's turn, reminder and age into text and colours taken from the given palette. The
 * functions are static and keep no state: the caller passes the moment and the calendar, and
 * should pass the same pair to ageText and ageColor so that both describe one age.
 */
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"

#include "DesignSystem/VorlaColor.h"
#include "Foundation/Calendar.h"

#include <QWidget>

namespace vorla {

QColor ThreadDetailControlsStyle::turnColor(ThreadTurn turn, const QPalette& palette) {
    return turn == ThreadTurn::mine ? VorlaColor::orange(palette) : VorlaColor::blue(palette);
}

QColor ThreadDetailControlsStyle::reminderColor(const ThreadReminder& reminder, Date now,
                                                const Calendar& calendar, const QPalette& palette) {
    // Overdue is tested first, so a reminder that is also due today turns red, not orange.
    if (reminder.isOverdue(now, calendar)) {
        return VorlaColor::red(palette);
    }
    if (reminder.isDueToday(now, calendar)) {
        return VorlaColor::orange(palette);
    }
    return VorlaColor::secondaryLabel(palette);
}

QString ThreadDetailControlsStyle::ageText(const WorkThread& thread, Date now, const Calendar& calendar) {
    return thread.isResolved() ? QStringLiteral("Resolved") : thread.ageDescription(now, calendar);
}

QColor ThreadDetailControlsStyle::ageColor(const WorkThread& thread, Date now, const Calendar& calendar,
                                           const ThreadAging& aging, const QPalette& palette) {
    if (thread.isResolved()) {
        return VorlaColor::secondaryLabel(palette);
    }
    // Reminders leave this colour alone: the header speaks of the thread's age only.
    const double age = thread.calendarDayAge(now, calendar);
    // The higher limit is tested first, since an age beyond it passes the lower one too. With
    // limits of 3 and 7 days, an age of 8 is red, 5 is orange and 2 stays secondary.
    if (age >= static_cast<double>(aging.veryStaleDays)) {
        return VorlaColor::red(palette);
    }
    if (age >= static_cast<double>(aging.staleDays)) {
        return VorlaColor::orange(palette);
    }
    return VorlaColor::secondaryLabel(palette);
}

QString ThreadDetailControlsStyle::fullDateTime(Date date, const Calendar& calendar) {
    return calendar.format(date, QStringLiteral("yMMMMEEEEdjmmsszzzz"));
}

void ThreadDetailControlsStyle::setTextColor(QWidget& widget, const QColor& color) {
    QPalette colors = widget.palette();
    // Both roles are set because labels draw their text with WindowText and buttons with
    // ButtonText.
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::ButtonText, color);
    widget.setPalette(colors);
}

} // namespace vorla
