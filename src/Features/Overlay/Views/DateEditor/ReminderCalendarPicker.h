#pragma once

#include "Foundation/Calendar.h"
#include "Foundation/Date.h"

#include <QWidget>

class QCalendarWidget;

namespace vorla {

// A month calendar bound to one moment that edits only its day: choosing another day, with the pointer or
// with the arrow keys once it has the keyboard, keeps the time of day and reports the new moment at once.
// A moment set from outside is shown without being reported back.
class ReminderCalendarPicker final : public QWidget {
    Q_OBJECT

public:
    explicit ReminderCalendarPicker(const Calendar& calendar, QWidget* parent = nullptr);

    Date date() const { return m_date; }
    void setDate(Date date);

Q_SIGNALS:
    void dateChanged(Date date);

protected:
    void changeEvent(QEvent* event) override;

private:
    void dayChosen();
    void applyColors();

    const Calendar m_calendar;
    QCalendarWidget* m_control;
    Date m_date;
};

} // namespace vorla
