/*
 * Turns a thread's state into the texts and colours of its header. The functions keep no state:
 * the moment, calendar, limits and palette are passed in, so a caller must ask again when one of
 * them changes. Colours are chosen by urgency, the most urgent test first, and fall back to the
 * secondary label colour.
 */
#include "Features/Overlay/Views/Thread/ThreadDetailControlsStyle.h"

#include "DesignSystem/VorlaColor.h"
#include "Foundation/Calendar.h"

#include <QWidget>

namespace vorla {

namespace {

// The colours hold for the palette given, so a switch between light and dark needs a new call.
QColor byAppearance(const QPalette& palette, QColor light, QColor dark) {
    return VorlaColor::isDark(palette) ? dark : light;
}

} // namespace

QColor ThreadDetailControlsStyle::orange(const QPalette& palette) {
    return byAppearance(palette, QColor(255, 149, 0), QColor(255, 159, 10));
}

QColor ThreadDetailControlsStyle::blue(const QPalette& palette) {
    return byAppearance(palette, QColor(0, 122, 255), QColor(10, 132, 255));
}

QColor ThreadDetailControlsStyle::red(const QPalette& palette) {
    return byAppearance(palette, QColor(255, 59, 48), QColor(255, 69, 58));
}

QColor ThreadDetailControlsStyle::turnColor(ThreadTurn turn, const QPalette& palette) {
    return turn == ThreadTurn::mine ? orange(palette) : blue(palette);
}

QColor ThreadDetailControlsStyle::reminderColor(const ThreadReminder& reminder, Date now,
                                                const Calendar& calendar, const QPalette& palette) {
    // Tested before the due-today case, so red wins if a reminder meets both.
    if (reminder.isOverdue(now, calendar)) {
        return red(palette);
    }
    if (reminder.isDueToday(now, calendar)) {
        return orange(palette);
    }
    return VorlaColor::secondaryLabel(palette);
}

QString ThreadDetailControlsStyle::ageText(const WorkThread& thread, Date now, const Calendar& calendar) {
    return thread.isResolved() ? QStringLiteral("Resolved") : thread.ageDescription(now, calendar);
}

QColor ThreadDetailControlsStyle::ageColor(const WorkThread& thread, Date now, const Calendar& calendar,
                                           const ThreadAging& aging, const QPalette& palette) {
    // A resolved thread is never coloured by its age, just as ageText() shows no age for it.
    if (thread.isResolved()) {
        return VorlaColor::secondaryLabel(palette);
    }
    // Reminders leave this colour alone: the header speaks of the thread's age only.
    const double age = thread.calendarDayAge(now, calendar);
    // The limits are inclusive and the higher one is tested first, or very stale threads would
    // stop at orange. With limits of 7 and 14 days, an age of 6 stays secondary, 7 is orange and
    // 14 is red.
    if (age >= static_cast<double>(aging.veryStaleDays)) {
        return red(palette);
    }
    if (age >= static_cast<double>(aging.staleDays)) {
        return orange(palette);
    }
    return VorlaColor::secondaryLabel(palette);
}

QString ThreadDetailControlsStyle::fullDateTime(Date date, const Calendar& calendar) {
    return calendar.format(date, QStringLiteral("yMMMMEEEEdjmmsszzzz"));
}

void ThreadDetailControlsStyle::setTextColor(QWidget& widget, const QColor& color) {
    // Starts from the widget's own palette so its other colours are kept. Labels draw their text
    // with WindowText and buttons with ButtonText, so setting both serves either kind.
    QPalette colors = widget.palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::ButtonText, color);
    widget.setPalette(colors);
}

} // namespace vorla
