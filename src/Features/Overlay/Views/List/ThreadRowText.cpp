/*
 * Turns a thread match, its tag names and one fixed moment into the strings, weights and tones of
 * a list row, and into the longer texts for accessibility and help. Nothing changes after
 * construction, so the methods can be called in any order and agree on the same "now". Resolution
 * is checked first in most of them and replaces turn, reminder and age, while staleness() supplies
 * the weight, the age colour and the spoken wording.
 */
#include "Features/Overlay/Views/List/ThreadRowText.h"

namespace vorla {
namespace {

QString turnText(ThreadTurn turn) {
    return turn == ThreadTurn::theirs ? QStringLiteral("Waiting") : QStringLiteral("My turn");
}

QString stalenessText(Staleness staleness) {
    switch (staleness) {
    case Staleness::fresh:
        return QStringLiteral("Fresh");
    case Staleness::stale:
        return QStringLiteral("Stale");
    case Staleness::veryStale:
        return QStringLiteral("Very stale");
    }
    return {};
}

QString shortDate(const Calendar& calendar, Date date) {
    return calendar.format(date, QStringLiteral("MMMd"));
}

const QString separator = QStringLiteral(" · ");

} // namespace

// The match is held by reference and must outlive this object; the other arguments become its own.
ThreadRowText::ThreadRowText(const ThreadMatch& match, QStringList tagNames, Date now, Calendar calendar,
                             ThreadAging aging)
    : m_match(match)
    , m_tagNames(std::move(tagNames))
    , m_now(now)
    , m_calendar(std::move(calendar))
    , m_aging(aging) {}

// Without tags the result is empty, and the painter then reserves no room for it. One tag gives
// "#a", and five give "#a #b +3".
QString ThreadRowText::tagSummary() const {
    QStringList parts;
    for (const QString& name : m_tagNames.mid(0, 2)) {
        parts.append(QLatin1Char('#') + name);
    }
    QString summary = parts.join(QLatin1Char(' '));
    if (m_tagNames.size() > 2) {
        summary += QStringLiteral(" +%1").arg(m_tagNames.size() - 2);
    }
    return summary;
}

QString ThreadRowText::subtitle() const {
    if (!m_match.matchedAt) {
        return m_match.subtitle;
    }
    return shortDate(m_calendar, *m_match.matchedAt) + separator + m_match.subtitle;
}

// The date comes after the source here, the reverse of subtitle(). Without a source there is no
// line at all, even when the match has a date.
std::optional<QString> ThreadRowText::sourceLine() const {
    if (!m_match.matchSource) {
        return std::nullopt;
    }
    if (!m_match.matchedAt) {
        return *m_match.matchSource;
    }
    return *m_match.matchSource + separator + shortDate(m_calendar, *m_match.matchedAt);
}

// Each threshold belongs to the older group: with limits of 3 and 7 days, an age of 2 is fresh, 3
// is stale and 7 is very stale.
Staleness ThreadRowText::staleness() const {
    const double age = m_match.thread.calendarDayAge(m_now, m_calendar);
    if (age < static_cast<double>(m_aging.staleDays)) {
        return Staleness::fresh;
    }
    return age < static_cast<double>(m_aging.veryStaleDays) ? Staleness::stale : Staleness::veryStale;
}

// A resolved thread is ruled out before the search check, so it shows no turn as a search hit
// either.
std::optional<QString> ThreadRowText::trailingTitle() const {
    const WorkThread& thread = m_match.thread;
    if (thread.isResolved()) {
        return std::nullopt;
    }
    if (isSearchHit()) {
        return turnText(thread.currentTurn());
    }
    if (thread.reminder) {
        return thread.reminder->label(m_now, m_calendar);
    }
    return std::nullopt;
}

// Weight tells the thread's staleness and colour the reminder's urgency: a reminder due today on a
// stale thread is demi-bold orange. A search hit shows the turn in this place, so it keeps the
// plain style even when the thread has a reminder.
ThreadRowText::Emphasis ThreadRowText::trailingTitleEmphasis() const {
    const std::optional<ThreadReminder>& reminder = m_match.thread.reminder;
    if (isSearchHit() || !reminder) {
        return {};
    }
    // Overdue is decided before staleness, so it looks the same on a fresh thread as on a very
    // stale one.
    if (reminder->isOverdue(m_now, m_calendar)) {
        return {QFont::DemiBold, Tone::red};
    }
    const Tone tone = reminder->isDueToday(m_now, m_calendar) ? Tone::orange : Tone::secondary;
    switch (staleness()) {
    case Staleness::fresh:
        return {QFont::Normal, tone};
    case Staleness::stale:
        return {QFont::DemiBold, tone};
    case Staleness::veryStale:
        return {QFont::Bold, tone};
    }
    return {};
}

QString ThreadRowText::ageText() const {
    if (const std::optional<Date> resolved = m_match.thread.resolvedAt()) {
        return QStringLiteral("Resolved ") + m_calendar.format(*resolved, QStringLiteral("yMMMd"));
    }
    return m_match.thread.ageDescription(m_now, m_calendar);
}

// Follows the same split as ageText(): a resolution date stays secondary however old the thread
// is, and only an age takes a warning colour.
ThreadRowText::Tone ThreadRowText::ageTone() const {
    if (m_match.thread.resolvedAt()) {
        return Tone::secondary;
    }
    switch (staleness()) {
    case Staleness::fresh:
        return Tone::secondary;
    case Staleness::stale:
        return Tone::orange;
    case Staleness::veryStale:
        return Tone::red;
    }
    return Tone::secondary;
}

QString ThreadRowText::completeDate(Date date) const {
    return m_calendar.format(date, QStringLiteral("yMMMMEEEEd")) + QStringLiteral(" at ") +
           m_calendar.format(date, QStringLiteral("jmmsszzzz"));
}

// Puts into words what the row conveys by icon, colour and weight, for example "My turn, Stale, No
// reminder, …". A resolved thread is described by its date alone, and the snooze part appears only
// when there is a label for it.
QString ThreadRowText::accessibilityStatus() const {
    const WorkThread& thread = m_match.thread;
    if (const std::optional<Date> resolved = thread.resolvedAt()) {
        return QStringLiteral("Resolved ") + completeDate(*resolved);
    }
    QStringList parts;
    if (const std::optional<QString> snooze = thread.snoozeLabel(m_now, m_calendar)) {
        parts.append(*snooze);
    }
    parts.append(turnText(thread.currentTurn()));
    parts.append(stalenessText(staleness()));
    parts.append(thread.reminder ? thread.reminder->label(m_now, m_calendar) : QStringLiteral("No reminder"));
    parts.append(thread.ageDescription(m_now, m_calendar) + QStringLiteral(", last updated ") +
                 completeDate(thread.lastTouched()));
    return parts.join(QStringLiteral(", "));
}

// When the match shows no subtitle, the first status stands alone. Otherwise the order is title,
// source if there is one, then the subtitle with its date.
QString ThreadRowText::accessibilityLabel() const {
    if (!m_match.showsSubtitle()) {
        return m_match.thread.firstStatus();
    }
    QString label = m_match.thread.displayTitle() + QStringLiteral(", ");
    if (m_match.matchSource) {
        label += *m_match.matchSource + QStringLiteral(", ");
    }
    return label + subtitle();
}

// Names every tag in full, unlike the row, which stops at two.
QString ThreadRowText::accessibilityValue() const {
    if (m_tagNames.isEmpty()) {
        return accessibilityStatus();
    }
    return accessibilityStatus() + QStringLiteral(", Tags: ") + m_tagNames.join(QStringLiteral(", "));
}

// Gives the uncut title and subtitle, the status and all tags on separate lines, so what the row
// elides can still be read.
QString ThreadRowText::helpText() const {
    QString text = m_match.thread.displayTitle() + QLatin1Char('\n') + subtitle() + QLatin1Char('\n') +
                   accessibilityStatus();
    if (!m_tagNames.isEmpty()) {
        QStringList tags;
        for (const QString& name : m_tagNames) {
            tags.append(QLatin1Char('#') + name);
        }
        text += QLatin1Char('\n') + tags.join(QLatin1Char(' '));
    }
    return text;
}

} // namespace vorla
