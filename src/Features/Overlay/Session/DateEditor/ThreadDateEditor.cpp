/*
 * Turns typed text, a fixed suggestion or a calendar day into one reminder value and hands it out
 * through saveRequested(), without writing to the store itself. Text and suggestions go through
 * parse(), which counts relative words from m_referenceDate, while the calendar's choice is built
 * by pickerReminder(). The rows are rebuilt on each choices() call, so the highlight is kept as an
 * id that selected() looks up again. A present value shows as text only after appear() has run.
 * openCalendar() and returnToInput() switch between text and calendar and carry the value across.
 */
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"

#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ReminderInputParser.h"
#include "Foundation/Calendar.h"
#include "Foundation/Unicode.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vorla {

namespace {

// The expression is what gets parsed, the title is only shown. The views point at string literals,
// which live as long as the program, so the constexpr tables can hold them.
struct Suggestion {
    QStringView id;
    QStringView title;
    QStringView expression;
};

// These ids share one list with inputID() and calendarID(). They must differ from "input" and
// "calendar", because selected() returns the first row whose id matches.
constexpr std::array<Suggestion, 3> reminderSuggestions{{
    {u"today", u"Today", u"today"},
    {u"tomorrow", u"Tomorrow", u"tomorrow"},
    {u"monday", u"Next Monday", u"next monday"},
}};

constexpr std::array<Suggestion, 3> snoozeSuggestions{{
    {u"hour", u"In an hour", u"in an hour"},
    {u"tomorrow", u"Tomorrow", u"tomorrow"},
    {u"monday", u"Next Monday", u"next monday"},
}};

// A day opened on the calendar shows this time once "Include time" is switched on.
constexpr int calendarStartHour = 9;

} // namespace

// now() already needs m_clock here, and m_date copies m_referenceDate. This works because the
// class declares the three members in that order, which is the order they are initialised in.
ThreadDateEditor::ThreadDateEditor(Purpose purpose, OverlaySessionServices::Clock clock,
                                   const OverlayStage& stage, const AppPreferences& preferences,
                                   QObject* parent)
    : QObject(parent)
    , m_purpose(purpose)
    , m_clock(std::move(clock))
    , m_stage(stage)
    , m_preferences(preferences)
    , m_referenceDate(now())
    , m_date(m_referenceDate) {}

Date ThreadDateEditor::now() const {
    return m_clock.now();
}

Calendar ThreadDateEditor::calendar() const {
    return m_clock.calendar();
}

void ThreadDateEditor::appear() {
    m_referenceDate = now();
    if (const std::optional<ThreadReminder> current = currentValue()) {
        // The exact value is kept beside its text, so parsed() can return it without loss while
        // the text is unchanged.
        m_literalReminder = current;
        const QString text = ReminderInputParser::editableText(*current, calendar());
        m_input = {text, {0, text.size()}};
        m_selectedID = inputID();
    }
    Q_EMIT changed();
}

void ThreadDateEditor::setInput(const OverlayTextInput& input) {
    if (input == m_input) {
        return;
    }
    // A moved caret or selection alone keeps the reference date and the highlight, so a row
    // reached with moveSelection() is not lost by it.
    const bool typed = input.text != m_input.text;
    m_input = input;
    if (typed) {
        m_referenceDate = now();
        // parsed() reads both m_input and m_referenceDate, so both must be set before this line.
        // Text that cannot be read leaves no row highlighted.
        m_selectedID = parsed() ? std::optional(inputID()) : std::nullopt;
    }
    Q_EMIT changed();
}

std::optional<ThreadReminder> ThreadDateEditor::currentValue() const {
    const std::optional<WorkThread> thread = m_stage.thread();
    if (!thread) {
        return std::nullopt;
    }
    if (m_purpose == Purpose::reminder) {
        return thread->reminder;
    }
    // A snooze ending exactly now is over: one until 09:00:00 gives no value at 09:00:00. A
    // resolved thread gives none either, whereas a reminder is returned above without such checks.
    if (thread->isResolved() || !thread->snoozedUntil || *thread->snoozedUntil <= now()) {
        return std::nullopt;
    }
    return ThreadReminder::time(*thread->snoozedUntil);
}

ThreadReminder ThreadDateEditor::applyingTime(const ThreadReminder& reminder) const {
    return m_purpose == Purpose::snooze ? m_preferences.applyingDefaultSnoozeTime(reminder, calendar())
                                        : m_preferences.applyingDefaultReminderTime(reminder, calendar());
}

std::optional<ThreadReminder> ThreadDateEditor::parse(const QString& text) const {
    // The moment being edited decides which of two repeated wall times its edited text means.
    std::optional<Date> editing;
    if (const std::optional<ThreadReminder> current = currentValue();
        current && std::holds_alternative<ThreadReminder::Time>(current->value)) {
        editing = current->date(calendar());
    }
    // Counting from m_referenceDate instead of now() keeps a reading steady while the editor stays
    // open: "tomorrow" typed on Monday at 23:59 still means Tuesday after midnight. Unreadable
    // text passes through transform() as none.
    return ReminderInputParser::parse(text, m_referenceDate, calendar(), editing)
        .transform([this](const ThreadReminder& reminder) { return applyingTime(reminder); });
}

std::optional<ThreadReminder> ThreadDateEditor::parsed() const {
    // The literal is compared by its text and not dropped on an edit, so typing something else and
    // then restoring the old text finds the exact value again.
    if (m_literalReminder &&
        m_input.text == ReminderInputParser::editableText(*m_literalReminder, calendar())) {
        // The stored value stays exactly as it is, seconds included; a day picked on the calendar is a day
        // chosen without a time like any typed one.
        if (m_purpose == Purpose::reminder && m_literalReminder == currentValue()) {
            return m_literalReminder;
        }
        return applyingTime(*m_literalReminder);
    }
    return parse(m_input.text);
}

QList<ThreadDateEditor::Choice> ThreadDateEditor::choices() const {
    QList<Choice> rows;
    if (const std::optional<ThreadReminder> reading = parsed()) {
        rows.append({inputID(), formatted(*reading, true), QString(), reading});
    }
    for (const Suggestion& suggestion :
         m_purpose == Purpose::snooze ? snoozeSuggestions : reminderSuggestions) {
        // A suggestion the parser cannot read is left out, so the number of rows can vary.
        if (const std::optional<ThreadReminder> value = parse(suggestion.expression.toString())) {
            rows.append(
                {suggestion.id.toString(), suggestion.title.toString(), formatted(*value, false), value});
        }
    }
    // Added whatever the input, so the list is never empty. moveSelection() relies on that when it
    // divides by the row count.
    rows.append({calendarID(), QStringLiteral("Choose date…"), QString(), std::nullopt});
    return rows;
}

// The highlighted id can outlive its row, for example when "input" is highlighted and the text has
// no reading. The result is then none, just as without a highlight.
std::optional<ThreadDateEditor::Choice> ThreadDateEditor::selected() const {
    if (!m_selectedID) {
        return std::nullopt;
    }
    for (const Choice& choice : choices()) {
        if (choice.id == *m_selectedID) {
            return choice;
        }
    }
    return std::nullopt;
}

bool ThreadDateEditor::inputIsEmpty() const {
    return unicode::isBlank(m_input.text);
}

// The checks run in the order applySelection() takes its branches, so the button names what Return
// would do. Unreadable text still gets the set title, while canApply() is false for it.
QString ThreadDateEditor::applyTitle() const {
    const QString setTitle =
        m_purpose == Purpose::snooze ? QStringLiteral("Snooze") : QStringLiteral("Set reminder");
    if (m_choosingDate) {
        return setTitle;
    }
    if (m_selectedID == calendarID()) {
        return QStringLiteral("Choose date");
    }
    if (!inputIsEmpty() || selected()) {
        return setTitle;
    }
    if (currentValue()) {
        return m_purpose == Purpose::snooze ? QStringLiteral("Remove snooze")
                                            : QStringLiteral("Remove reminder");
    }
    return QStringLiteral("Apply");
}

// An empty field can be applied even without a present value, since save() then just closes the
// editor. Unreadable text blocks applying until another row is highlighted.
bool ThreadDateEditor::canApply() const {
    return m_choosingDate || inputIsEmpty() || selected().has_value();
}

QString ThreadDateEditor::formatted(const ThreadReminder& reminder, bool withYear) const {
    const Calendar calendar = this->calendar();
    const Date date = reminder.date(calendar);
    QString text =
        calendar.format(date, withYear ? QStringLiteral("EEEdMMMyyyy") : QStringLiteral("EEEdMMM"));
    if (std::holds_alternative<ThreadReminder::Time>(reminder.value)) {
        text += QStringLiteral(" at ") + calendar.shortTime(date);
    }
    return text;
}

void ThreadDateEditor::setDate(Date date) {
    if (date == m_date) {
        return;
    }
    m_date = date;
    Q_EMIT changed();
}

void ThreadDateEditor::setIncludesTime(bool includesTime) {
    if (includesTime == m_includesTime) {
        return;
    }
    m_includesTime = includesTime;
    Q_EMIT changed();
}

// Without a time only year, month and day are taken. m_date keeps its hour, which comes back when
// the time is switched on again.
ThreadReminder ThreadDateEditor::pickerReminder() const {
    if (m_includesTime) {
        return ThreadReminder::time(m_date);
    }
    const CalendarFields fields = calendar().fields(m_date);
    return ThreadReminder::day(fields.year, fields.month, fields.day);
}

void ThreadDateEditor::applySelection() {
    if (m_choosingDate) {
        save(applyingTime(pickerReminder()));
        return;
    }
    // This comes before the row lookup because the calendar row carries no reminder. On an empty
    // field it would otherwise reach the last branch and remove the present value.
    if (m_selectedID == calendarID()) {
        openCalendar();
        return;
    }
    // A highlighted row wins over an empty field: with "Tomorrow" highlighted and nothing typed,
    // tomorrow is saved and nothing is removed.
    if (const std::optional<Choice> choice = selected(); choice && choice->reminder) {
        save(choice->reminder);
        return;
    }
    if (inputIsEmpty()) {
        save(std::nullopt);
    }
}

void ThreadDateEditor::choose(const QString& id) {
    if (id == calendarID()) {
        openCalendar();
        return;
    }
    // The rows are built afresh, so an id that no longer has one saves nothing.
    for (const Choice& choice : choices()) {
        if (choice.id == id && choice.reminder) {
            save(choice.reminder);
            return;
        }
    }
}

void ThreadDateEditor::save(const std::optional<ThreadReminder>& reminder) {
    const std::optional<ThreadReminder> current = currentValue();
    if (!reminder && !current) {
        close();
        return;
    }
    // A reminder may stay a plain day, and a removal has no moment to work out, so both go out as
    // they are.
    if (m_purpose == Purpose::reminder || !reminder) {
        Q_EMIT saveRequested(reminder);
        return;
    }
    const Calendar calendar = this->calendar();
    // The editor's own rows and calendar choice had the default time applied earlier. Applying it
    // here too covers a bare day passed straight to this method.
    Q_EMIT saveRequested(
        ThreadReminder::time(m_preferences.applyingDefaultSnoozeTime(*reminder, calendar).date(calendar)));
}

// The calendar opens on the first of these that exists: the typed reading, the present value,
// tomorrow. If none does, the editor stays on the text field.
void ThreadDateEditor::openCalendar() {
    std::optional<ThreadReminder> seed = parsed();
    if (!seed) {
        seed = currentValue();
    }
    if (!seed) {
        seed = parse(QStringLiteral("tomorrow"));
    }
    if (!seed) {
        return;
    }
    const Calendar calendar = this->calendar();
    m_date = seed->date(calendar);
    m_includesTime = std::holds_alternative<ThreadReminder::Time>(seed->value);
    if (!m_includesTime) {
        // The hour is prepared while the time is still off, so setIncludesTime(true) only has to
        // flip the flag. If no such moment can be made on that day, m_date stays as it was.
        m_date = calendar.dateBySettingTime(calendarStartHour, 0, 0, m_date).value_or(m_date);
    }
    m_choosingDate = true;
    Q_EMIT changed();
}

void ThreadDateEditor::returnToInput() {
    const ThreadReminder choice = pickerReminder();
    // The choice is kept without the default time, so a day is written as a day. parsed() adds the
    // default when it reads the literal back.
    m_literalReminder = choice;
    const QString text = ReminderInputParser::editableText(choice, calendar());
    m_input = {text, {0, text.size()}};
    m_selectedID = inputID();
    m_choosingDate = false;
    Q_EMIT changed();
}

void ThreadDateEditor::moveSelection(int step) {
    const QList<Choice> rows = choices();
    const qsizetype count = rows.size();
    const auto current = std::find_if(rows.begin(), rows.end(),
                                      [this](const Choice& choice) { return choice.id == m_selectedID; });
    qsizetype index = 0;
    if (current == rows.end()) {
        // With no highlight, a step down starts at the first row and a step up at the last.
        index = step > 0 ? 0 : count - 1;
    } else {
        // In C++ the remainder of a negative number is negative, hence the added count. With 4
        // rows, going up from row 0 gives (-1 % 4 + 4) % 4 = 3, the last row.
        index = ((current - rows.begin() + step) % count + count) % count;
    }
    m_selectedID = rows.at(index).id;
    Q_EMIT changed();
}

void ThreadDateEditor::close() {
    Q_EMIT closeRequested();
}

} // namespace vorla
