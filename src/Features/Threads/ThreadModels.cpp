/*
 * Derives what a thread shows from its stored fields: section, title, status, age and attention
 * are computed on each call, so they cannot fall out of step with the timeline. The timeline runs
 * from oldest to newest; its last event decides whether the thread is resolved, while the latest
 * update gives status, turn and age even when a resolution follows it. Places are normalised in
 * their public constructor and compared by content or in full. Texts are compared by canonical
 * equivalence, so the same characters composed differently count as equal.
 */
#include "Features/Threads/ThreadModels.h"

#include "Foundation/Calendar.h"
#include "Foundation/Unicode.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace vorla {

namespace {

// Inverts toText() by trying each listed case, so the two directions share one set of names. The
// match is exact, and a case left out of the array could be written but not read back.
template <typename Enum, std::size_t count>
std::optional<Enum> caseNamed(QStringView text, const std::array<Enum, count>& cases) {
    const auto found = std::ranges::find_if(cases, [text](Enum value) { return toText(value) == text; });
    return found == cases.end() ? std::nullopt : std::optional<Enum>(*found);
}

// Two missing values are equal, but a missing value differs from an empty one.
bool canonicallyEqual(const std::optional<QString>& first, const std::optional<QString>& second) {
    return first.has_value() == second.has_value() && (!first || unicode::canonicallyEqual(*first, *second));
}

bool isLineBreak(QChar character) {
    switch (character.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return false;
    }
}

// Puts a Place's value on one line; every line break becomes its own space, and runs of spaces stay.
std::optional<QString> singleLineValue(const QString& value) {
    QString text = value;
    // Line breaks are replaced one code unit at a time, before trimming: "a\r\nb" keeps two spaces
    // between the letters, while a trailing break becomes a space that is cut off below.
    std::ranges::replace_if(text, isLineBreak, QChar(u' '));
    // White_Space characters all lie in the Basic Multilingual Plane, so a code unit test suffices.
    const auto isSpace = [](QChar character) { return unicode::isWhiteSpace(character.unicode()); };
    const auto first = std::ranges::find_if_not(text, isSpace);
    // base() turns the reverse iterator into the position just past the last character that is not
    // white space. In a text of white space only, `first` reaches the end and `last` the
    // beginning, which the next check turns into no value.
    const auto last = std::ranges::find_if_not(text | std::views::reverse, isSpace).base();
    if (first >= last) {
        return std::nullopt;
    }
    return QString(first, last - first);
}

} // namespace

QString toText(ThreadTurn turn) {
    switch (turn) {
    case ThreadTurn::mine:
        return QStringLiteral("mine");
    case ThreadTurn::theirs:
        return QStringLiteral("theirs");
    }
    Q_UNREACHABLE();
    return {};
}

std::optional<ThreadTurn> threadTurnFromText(QStringView text) {
    return caseNamed(text, allThreadTurns);
}

QString toText(PlaceIcon icon) {
    switch (icon) {
    case PlaceIcon::document:
        return QStringLiteral("document");
    case PlaceIcon::conversation:
        return QStringLiteral("conversation");
    case PlaceIcon::design:
        return QStringLiteral("design");
    case PlaceIcon::code:
        return QStringLiteral("code");
    case PlaceIcon::folder:
        return QStringLiteral("folder");
    case PlaceIcon::checklist:
        return QStringLiteral("checklist");
    case PlaceIcon::meeting:
        return QStringLiteral("meeting");
    }
    Q_UNREACHABLE();
    return {};
}

std::optional<PlaceIcon> placeIconFromText(QStringView text) {
    return caseNamed(text, allPlaceIcons);
}

// The range is checked before the cast, since a negative number would become a huge index. The
// lookup relies on the array listing the sections in the order of their numbers, 0 to 2.
std::optional<ThreadSection> threadSectionFromInteger(qint64 value) {
    if (value < 0 || value >= qint64(allThreadSections.size())) {
        return std::nullopt;
    }
    return allThreadSections[static_cast<std::size_t>(value)];
}

// NUL characters go first: in a label with a space on each side of a NUL, removing it after
// collapsing would leave two spaces in a row.
ThreadReference::ThreadReference(QUuid id, const QString& label, const std::optional<QString>& value,
                                 std::optional<PlaceIcon> icon, std::optional<QUuid> targetThreadID,
                                 Date addedAt)
    : id(id)
    , label(unicode::collapseWhiteSpace(unicode::withoutNul(label)))
    , value(value ? singleLineValue(unicode::withoutNul(*value)) : std::nullopt)
    , icon(icon)
    , targetThreadID(targetThreadID)
    , addedAt(addedAt) {}

// Fills a default Place field by field, because the public constructor would rewrite the label and
// the value.
ThreadReference ThreadReference::stored(QUuid id, QString label, std::optional<QString> value,
                                        std::optional<PlaceIcon> icon, std::optional<QUuid> targetThreadID,
                                        Date addedAt) {
    ThreadReference reference;
    reference.id = id;
    reference.label = std::move(label);
    reference.value = std::move(value);
    reference.icon = icon;
    reference.targetThreadID = targetThreadID;
    reference.addedAt = addedAt;
    return reference;
}

// For a link to another thread the target alone decides; label, value and icon are ignored.
// contentKey() must follow the same rules, or hashing would find other duplicates than this
// comparison.
bool ThreadReference::hasSameContent(const ThreadReference& other) const {
    if (targetThreadID) {
        return targetThreadID == other.targetThreadID;
    }
    return !other.targetThreadID && unicode::canonicallyEqual(label, other.label) &&
           canonicallyEqual(value, other.value) && icon == other.icon;
}

// The first letter keeps links to threads (T) apart from other Places (P), and composing the texts
// to NFC makes canonically equal ones give the same key. A Place labelled "Spec" with the document
// icon gives "P0:4:SpecN" without a value and "P0:4:SpecVv1" with the value "v1"; without an icon
// the number before the first colon is missing.
QString ThreadReference::contentKey() const {
    if (targetThreadID) {
        return u'T' + targetThreadID->toString(QUuid::WithoutBraces);
    }
    // The icon and the label's length come first, so that where the label ends and the value begins is
    // never ambiguous.
    const QString composedLabel = unicode::nfc(label);
    const QString iconKey = icon ? QString::number(static_cast<int>(*icon)) : QString();
    const QString valueKey = value ? u'V' + unicode::nfc(*value) : QStringLiteral("N");
    return u'P' + iconKey + u':' + QString::number(composedLabel.size()) + u':' + composedLabel + valueKey;
}

// Stricter than hasSameContent(): id and addedAt count too, and the label, value and icon matter
// even when a target thread is set.
bool operator==(const ThreadReference& first, const ThreadReference& second) {
    return first.id == second.id && unicode::canonicallyEqual(first.label, second.label) &&
           canonicallyEqual(first.value, second.value) && first.icon == second.icon &&
           first.targetThreadID == second.targetThreadID && first.addedAt == second.addedAt;
}

bool operator==(const ThreadEvent::Update& first, const ThreadEvent::Update& second) {
    return first.id == second.id && first.timestamp == second.timestamp &&
           unicode::canonicallyEqual(first.text, second.text) && first.turn == second.turn &&
           first.previousPlaces == second.previousPlaces;
}

// Works without telling the alternatives apart because both have an `id`; a new kind of event
// would need `id` and `timestamp` members as well.
QUuid ThreadEvent::id() const {
    return std::visit([](const auto& event) { return event.id; }, value);
}

Date ThreadEvent::timestamp() const {
    return std::visit([](const auto& event) { return event.timestamp; }, value);
}

// Only the last event counts, so an update added after a resolution makes the thread open again.
bool WorkThread::isResolved() const {
    return !timeline.isEmpty() && timeline.last().isResolution();
}

ThreadSection WorkThread::section() const {
    // Must be tested before the turn, because currentTurn() looks past a resolution to the update
    // before it.
    if (isResolved()) {
        return ThreadSection::resolved;
    }
    return currentTurn() == ThreadTurn::theirs ? ThreadSection::waiting : ThreadSection::yourTurn;
}

QString WorkThread::displayTitle() const {
    if (!title.isEmpty()) {
        return title;
    }
    // The limit counts graphemes, so a cut never splits a visible character, and it includes the
    // ellipsis: 80 graphemes stay whole, while 81 become the first 79 and the ellipsis.
    constexpr qsizetype longest = 80;
    const QString status = unicode::collapseWhiteSpace(firstStatus());
    if (unicode::graphemeCount(status) <= longest) {
        return status;
    }
    return unicode::graphemePrefix(status, longest - 1) + u'\u2026';
}

QString WorkThread::firstStatus() const {
    const auto first =
        std::ranges::find_if(timeline, [](const ThreadEvent& event) { return event.update(); });
    return first == timeline.end() ? QString() : first->update()->text;
}

// Skips resolutions from the end backwards. The pointer leads into the timeline, so it must not be
// kept across a change to it; without any update it is null, which the callers below replace by
// defaults.
const ThreadEvent::Update* WorkThread::latestUpdate() const {
    for (const ThreadEvent& event : timeline | std::views::reverse) {
        if (const ThreadEvent::Update* update = event.update()) {
            return update;
        }
    }
    return nullptr;
}

QString WorkThread::currentStatus() const {
    const ThreadEvent::Update* update = latestUpdate();
    return update ? update->text : QString();
}

ThreadTurn WorkThread::currentTurn() const {
    const ThreadEvent::Update* update = latestUpdate();
    return update ? update->turn : ThreadTurn::mine;
}

// Resolving a thread does not touch it: only the latest update's time counts.
Date WorkThread::lastTouched() const {
    const ThreadEvent::Update* update = latestUpdate();
    return update ? update->timestamp : Date::distantPast();
}

std::optional<Date> WorkThread::resolvedAt() const {
    if (!isResolved()) {
        return std::nullopt;
    }
    return timeline.last().timestamp();
}

// Collects the updates that followed the one which gave the turn to its present holder. After one
// update of `mine` and then A, B and C of `theirs`, the result is B and C.
QList<ThreadEvent::Update> WorkThread::accumulatedUpdates() const {
    if (timeline.isEmpty() || isResolved()) {
        return {};
    }
    const ThreadTurn turn = currentTurn();
    const auto inRun = [turn](const ThreadEvent& event) {
        return event.update() && event.update()->turn == turn;
    };
    // The run ends at a different turn or at a resolution. An open thread with events ends in an
    // update, so the run holds at least one event and stepping past its start cannot pass the end
    // of the timeline.
    const auto runStart = std::ranges::find_if_not(timeline | std::views::reverse, inRun).base();
    QList<ThreadEvent::Update> updates;
    // The run's earliest update started the turn; only those after it accumulated.
    for (auto event = std::next(runStart); event < timeline.end(); ++event) {
        updates.append(*event->update());
    }
    return updates;
}

// Only the newest event qualifies, and only if it is an update; once a resolution follows, this is
// false for the updates before it.
bool WorkThread::canChangeResponsibility(const ThreadEvent& event) const {
    return event.update() && !timeline.isEmpty() && event.id() == timeline.last().id();
}

// An earlier update must remain, so that deleting never leaves the thread without a status. The
// first condition also guarantees a timeline that is not empty, which std::prev needs.
bool WorkThread::canDeleteStatus(const ThreadEvent& event) const {
    return canChangeResponsibility(event) &&
           std::any_of(timeline.begin(), std::prev(timeline.end()),
                       [](const ThreadEvent& earlier) { return earlier.update(); });
}

std::optional<QString> WorkThread::snoozeLabel(Date now, const Calendar& calendar) const {
    // A snooze that ends exactly at `now` is already over, as in listingPeriod().
    if (isResolved() || !snoozedUntil || *snoozedUntil <= now) {
        return std::nullopt;
    }
    const Date until = *snoozedUntil;
    const QString time = calendar.shortTime(until);
    if (calendar.isDateInSameDay(until, now)) {
        return QStringLiteral("Snoozed until ") + time;
    }
    const std::optional<Date> tomorrow = calendar.addingDays(now, 1);
    if (tomorrow && calendar.isDateInSameDay(until, *tomorrow)) {
        return QStringLiteral("Snoozed until tomorrow, ") + time;
    }
    // Both values go into one arg() call, so a percent sign in the formatted date cannot be taken
    // for a placeholder.
    return QStringLiteral("Snoozed until %1, %2").arg(calendar.format(until, QStringLiteral("MMMd")), time);
}

// Gives whole days plus the elapsed share of the day now running, counted from the clock time of
// the last update: touched on Monday at 18:00, a thread is 1.5 days old on Wednesday at 06:00. A
// last update in the future gives 0.
double WorkThread::calendarDayAge(Date now, const Calendar& calendar) const {
    const Date touched = lastTouched();
    if (now <= touched) {
        return 0;
    }
    const int days = std::max(calendar.dayDifference(touched, now), 0);
    const std::optional<Date> start = calendar.addingDays(touched, days);
    const std::optional<Date> end = start ? calendar.addingDays(*start, 1) : std::nullopt;
    if (!end) {
        return 0;
    }
    // The running day is measured by its real length, so a day of 23 or 25 hours at a clock change
    // still adds exactly 1. A length of zero or less cannot be divided by and leaves the whole
    // days.
    const double span = end->secondsSince(*start);
    if (span <= 0) {
        return days;
    }
    return days + now.secondsSince(*start) / span;
}

QString WorkThread::ageDescription(Date now, const Calendar& calendar) const {
    // The fraction is cut off, not rounded: an age of 1.9 reads as 1 day.
    const auto days = static_cast<qint64>(std::trunc(calendarDayAge(now, calendar)));
    if (days == 0) {
        return QStringLiteral("Updated today");
    }
    if (days == 1) {
        return QStringLiteral("Updated 1 day ago");
    }
    return QStringLiteral("Updated %1 days ago").arg(days);
}

// The order of the checks is the ranking. An overdue reminder outweighs any age, and a reminder
// due today comes after the age so that it can lift a fresh thread to stale but never lower a very
// stale one. With thresholds of 3 and 7 days, an age of 2.9 is fresh, 3 is stale and 7 is very
// stale.
Staleness WorkThread::attention(Date now, const Calendar& calendar, const ThreadAging& aging) const {
    if (isResolved()) {
        return Staleness::fresh;
    }
    if (reminder && reminder->isOverdue(now, calendar)) {
        return Staleness::veryStale;
    }
    const double age = calendarDayAge(now, calendar);
    if (age >= static_cast<double>(aging.staleDays)) {
        return age < static_cast<double>(aging.veryStaleDays) ? Staleness::stale : Staleness::veryStale;
    }
    if (reminder && reminder->isDueToday(now, calendar)) {
        return Staleness::stale;
    }
    return Staleness::fresh;
}

// Lists are compared in order, so the same tags or Places in another order make the threads
// unequal.
bool operator==(const WorkThread& first, const WorkThread& second) {
    return first.id == second.id && unicode::canonicallyEqual(first.title, second.title) &&
           first.reminder == second.reminder && first.snoozedUntil == second.snoozedUntil &&
           first.references == second.references && first.tagIDs == second.tagIDs &&
           first.timeline == second.timeline;
}

bool operator==(const WorkTag& first, const WorkTag& second) {
    return first.id == second.id && unicode::canonicallyEqual(first.name, second.name);
}

// An untitled thread shows its first status as its title, so a subtitle with the same words would
// only repeat it. Comparing word by word ignores differences in white space. A match with its own
// date is shown regardless.
bool ThreadMatch::showsSubtitle() const {
    return !thread.title.isEmpty() || matchedAt ||
           unicode::splitOnWhiteSpace(subtitle) != unicode::splitOnWhiteSpace(thread.firstStatus());
}

} // namespace vorla
