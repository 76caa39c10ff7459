#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace vorla {

class Calendar;

// The texts and colours of the small controls under a thread's title, computed for one moment so that
// they move on with the minute refresh. Orange and blue are the two turns' colours everywhere in the
// thread screen; red marks what is overdue or very stale.
class ThreadDetailControlsStyle {
public:
    static QColor turnColor(ThreadTurn turn, const QPalette& palette);

    static QColor reminderColor(const ThreadReminder& reminder, Date now, const Calendar& calendar,
                                const QPalette& palette);
    static QString ageText(const WorkThread& thread, Date now, const Calendar& calendar);
    static QColor ageColor(const WorkThread& thread, Date now, const Calendar& calendar,
                           const ThreadAging& aging, const QPalette& palette);
    // The full date and time a tooltip shows, in the calendar's locale.
    static QString fullDateTime(Date date, const Calendar& calendar);
    // Draws the widget's text (a label's, a Markdown text's) in the colour.
    static void setTextColor(QWidget& widget, const QColor& color);
};

} // namespace vorla
