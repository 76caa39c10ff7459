#include "Features/Overlay/Views/DateEditor/ReminderCalendarPicker.h"

#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorla {

namespace {

QDate dayOf(Date date, const Calendar& calendar) {
    const CalendarFields fields = calendar.fields(date);
    return {fields.year, fields.month, fields.day};
}

// The calendar's first weekday counts from Sunday (1), Qt's from Monday (1) to Sunday (7).
Qt::DayOfWeek firstDayOfWeek(const Calendar& calendar) {
    return static_cast<Qt::DayOfWeek>((calendar.firstWeekday() + 5) % 7 + 1);
}

} // namespace

ReminderCalendarPicker::ReminderCalendarPicker(const Calendar& calendar, QWidget* parent)
    : QWidget(parent)
    , m_calendar(calendar)
    , m_control(new QCalendarWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_control);
    m_control->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_control->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_control->setFirstDayOfWeek(firstDayOfWeek(calendar));
    m_control->setGridVisible(false);
    m_control->setFont(VorlaFont::system(13));
    // The days' grid inside takes the keyboard: a screen reader names the control it lands on.
    for (QWidget* named : {static_cast<QWidget*>(m_control), m_control->focusProxy()}) {
        if (named) {
            named->setAccessibleName(QStringLiteral("Reminder date"));
            named->setAccessibleDescription(QStringLiteral("Use arrow keys to choose a day."));
        }
    }
    setFocusProxy(m_control);
    // The style's arrow icons are coloured pictures; plain chevrons take the text's colour.
    const std::pair<const char*, QString> steps[] = {{"qt_calendar_prevmonth", QStringLiteral("‹")},
                                                     {"qt_calendar_nextmonth", QStringLiteral("›")}};
    for (const auto& [name, chevron] : steps) {
        if (auto* step = m_control->findChild<QToolButton*>(QString::fromLatin1(name))) {
            step->setToolButtonStyle(Qt::ToolButtonTextOnly);
            step->setText(chevron);
            step->setFont(VorlaFont::system(16));
        }
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The arrow keys move the selected day, which Qt reports as it happens, like a click.
    connect(m_control, &QCalendarWidget::selectionChanged, this, &ReminderCalendarPicker::dayChosen);
    applyColors();
}

void ReminderCalendarPicker::setDate(Date date) {
    m_date = date;
    const QSignalBlocker quiet(m_control);
    m_control->setSelectedDate(dayOf(date, m_calendar));
}

void ReminderCalendarPicker::dayChosen() {
    const QDate day = m_control->selectedDate();
    if (day == dayOf(m_date, m_calendar)) {
        return;
    }
    const CalendarFields time = m_calendar.fields(m_date);
    const std::optional<Date> moved =
        m_calendar.date(day.year(), day.month(), day.day(), time.hour, time.minute, time.second);
    if (!moved) {
        return;
    }
    m_date = *moved;
    Q_EMIT dateChanged(m_date);
}

void ReminderCalendarPicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void ReminderCalendarPicker::applyColors() {
    const QPalette& colors = palette();
    // Weekends read like every other day; the weekday names are quiet, as the secondary text is.
    QTextCharFormat days;
    days.setForeground(VorlaColor::label(colors));
    for (const Qt::DayOfWeek weekend : {Qt::Saturday, Qt::Sunday}) {
        m_control->setWeekdayTextFormat(weekend, days);
    }
    QTextCharFormat header;
    header.setForeground(VorlaColor::secondaryLabel(colors));
    header.setFontWeight(QFont::Normal);
    m_control->setHeaderTextFormat(header);
    QPalette controlColors = colors;
    controlColors.setColor(QPalette::Base,
                           VorlaColor::over(VorlaColor::subtleFill(colors), colors.color(QPalette::Window)));
    controlColors.setColor(QPalette::AlternateBase, controlColors.color(QPalette::Base));
    controlColors.setColor(QPalette::Text, VorlaColor::label(colors));
    // The days of the months before and after.
    controlColors.setColor(QPalette::Disabled, QPalette::Text, VorlaColor::placeholder(colors));
    controlColors.setColor(QPalette::Highlight, VorlaColor::accent(colors));
    m_control->setPalette(controlColors);
    // Qt paints the month's title bar in the accent; the editor keeps the accent for the chosen day.
    if (auto* titleBar = m_control->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette titleColors = controlColors;
        titleColors.setColor(QPalette::Highlight, controlColors.color(QPalette::Base));
        titleColors.setColor(QPalette::HighlightedText, VorlaColor::label(colors));
        titleBar->setPalette(titleColors);
    }
}

} // namespace vorla
