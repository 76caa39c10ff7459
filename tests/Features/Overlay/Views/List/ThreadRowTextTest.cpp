/*
 * Checks the wording, colours and weights one thread row shows or speaks, without building a
 * widget. Each test makes a thread with a single update, wraps it in a ThreadMatch, and asks a
 * fresh ThreadRowText for its strings and tones. Time, calendar and aging limits are fixed in one
 * helper, so the expected dates do not depend on the clock or zone of the machine.
 */
#include "Features/Overlay/Views/List/ThreadRowText.h"

#include "support/TestCalendar.h"
#include "support/TestThreads.h"

#include <gtest/gtest.h>

namespace vorla::testing {

using namespace Qt::StringLiterals;

namespace {

// The current time for every row here; ages and reminder dates below are counted from March 10,
// 2026.
const Date noon = berlin(2026, 3, 10, 12);

// The update is the thread's only event, so its time is also the thread's last activity until a
// test appends more.
WorkThread touchedAt(Date touched, ThreadTurn turn = ThreadTurn::mine, const QString& title = u"Budget"_s) {
    return workThread(fixedID(1), title,
                      {update(fixedID(2), touched, QStringLiteral("Sent the draft"), turn)});
}

// Reads the status from match.thread, because the parameter has already been moved from. Score,
// source and match date keep their defaults, which makes this a row outside a search.
ThreadMatch plain(WorkThread thread) {
    ThreadMatch match;
    match.thread = std::move(thread);
    match.subtitle = match.thread.currentStatus();
    return match;
}

ThreadRowText rowText(const ThreadMatch& match, QStringList tags = {}) {
    // Aging limits of 3 and 7 days: the cases below expect stale at 3 days and very stale at 8.
    return ThreadRowText(match, std::move(tags), noon, berlinCalendar(), ThreadAging{3, 7});
}

// Four tags give "#a #b +2": two are named and 4 - 2 = 2 are counted. With two or fewer there is
// no count, and no tags give an empty text.
TEST(ThreadRowText, TagSummaryNamesTwoTagsAndCountsTheRest) {
    const ThreadMatch match = plain(touchedAt(noon));
    const std::vector<std::pair<QStringList, QString>> cases{
        {{}, u""_s},
        {{u"a"_s}, u"#a"_s},
        {{u"a"_s, u"b"_s}, u"#a #b"_s},
        {{u"a"_s, u"b"_s, u"c"_s, u"d"_s}, u"#a #b +2"_s},
        {{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, u"#a #b +3"_s},
    };
    for (const auto& [tags, summary] : cases) {
        EXPECT_EQ(rowText(match, tags).tagSummary(), summary) << tags.join(u',').toStdString();
    }
}

TEST(ThreadRowText, StalenessAndAgeColourFollowCalendarDays) {
    struct Case {
        Date touched;
        Staleness staleness;
        ThreadRowText::Tone tone;
    };
    // Counted back from March 10: one day is fresh, three days is already stale, and eight days is
    // very stale.
    const std::vector<Case> cases{
        {berlin(2026, 3, 9, 12), Staleness::fresh, ThreadRowText::Tone::secondary},
        {berlin(2026, 3, 7, 8), Staleness::stale, ThreadRowText::Tone::orange},
        {berlin(2026, 3, 2, 12), Staleness::veryStale, ThreadRowText::Tone::red},
    };
    for (const Case& test : cases) {
        const ThreadMatch match = plain(touchedAt(test.touched));
        EXPECT_EQ(rowText(match).staleness(), test.staleness);
        EXPECT_EQ(rowText(match).ageTone(), test.tone);
    }
}

TEST(ThreadRowText, ReminderEmphasisFollowsDueDateThenStaleness) {
    using Emphasis = ThreadRowText::Emphasis;
    using Tone = ThreadRowText::Tone;
    struct Case {
        Date touched;
        ThreadReminder reminder;
        Emphasis emphasis;
    };
    // Overdue is red and DemiBold however old the thread is. Due today is orange, with the weight
    // rising from Normal at one day without an update to Bold at nine. A later reminder keeps the
    // secondary tone, here DemiBold on a thread four days old.
    const std::vector<Case> cases{
        {berlin(2026, 3, 9), ThreadReminder::day(2026, 3, 8), {QFont::DemiBold, Tone::red}},
        {berlin(2026, 3, 1), ThreadReminder::day(2026, 3, 8), {QFont::DemiBold, Tone::red}},
        {berlin(2026, 3, 9), ThreadReminder::day(2026, 3, 10), {QFont::Normal, Tone::orange}},
        {berlin(2026, 3, 1), ThreadReminder::day(2026, 3, 10), {QFont::Bold, Tone::orange}},
        {berlin(2026, 3, 6), ThreadReminder::day(2026, 3, 20), {QFont::DemiBold, Tone::secondary}},
    };
    for (const Case& test : cases) {
        WorkThread thread = touchedAt(test.touched);
        thread.reminder = test.reminder;
        // Passes a copy, so thread.reminder can still be read for the expected label.
        const ThreadMatch match = plain(thread);
        EXPECT_EQ(rowText(match).trailingTitleEmphasis(), test.emphasis);
        EXPECT_EQ(rowText(match).trailingTitle(), thread.reminder->label(noon, berlinCalendar()));
    }
}

TEST(ThreadRowText, SearchHitShowsTheTurnInsteadOfTheReminder) {
    WorkThread thread = touchedAt(berlin(2026, 3, 9), ThreadTurn::theirs);
    thread.reminder = ThreadReminder::day(2026, 3, 8);
    ThreadMatch hit = plain(thread);
    // The score is what makes this a search hit; the last check shows the same thread without one
    // not reading "Waiting".
    hit.score = 5;
    EXPECT_EQ(rowText(hit).trailingTitle(), QStringLiteral("Waiting"));
    EXPECT_EQ(rowText(hit).trailingTitleEmphasis(), ThreadRowText::Emphasis{});
    EXPECT_NE(rowText(plain(thread)).trailingTitle(), QStringLiteral("Waiting"));
}

TEST(ThreadRowText, ResolvedThreadShowsItsResolutionOnly) {
    WorkThread thread = touchedAt(berlin(2026, 3, 1));
    thread.reminder = ThreadReminder::day(2026, 3, 8);
    // Comes after the update of March 1, so the age text must take March 5, the day of the
    // resolution. The overdue reminder stays set and must not surface in any text.
    thread.timeline.append(resolution(fixedID(3), berlin(2026, 3, 5, 9)));
    const ThreadMatch match = plain(thread);
    EXPECT_EQ(rowText(match).trailingTitle(), std::nullopt);
    EXPECT_EQ(rowText(match).ageText(), QStringLiteral("Resolved Mar 5, 2026"));
    EXPECT_EQ(rowText(match).ageTone(), ThreadRowText::Tone::secondary);
    const QString status = rowText(match).accessibilityStatus();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Resolved Thursday, March 5, 2026")))
        << status.toStdString();
    EXPECT_FALSE(status.contains(QStringLiteral("reminder"), Qt::CaseInsensitive));
}

TEST(ThreadRowText, SpokenStatusListsTurnStalenessReminderAndAge) {
    const ThreadMatch match = plain(touchedAt(berlin(2026, 3, 9, 12), ThreadTurn::theirs));
    const QString status = rowText(match).accessibilityStatus();
    // Only the start and the date are compared; the wording between them and after them is left
    // open.
    EXPECT_TRUE(status.startsWith(QStringLiteral("Waiting, Fresh, No reminder, "))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral(", last updated Monday, March 9, 2026")))
        << status.toStdString();
}

TEST(ThreadRowText, TagsEndTheSpokenValueAndTheTooltip) {
    const ThreadMatch match = plain(touchedAt(noon));
    const ThreadRowText text = rowText(match, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s});
    EXPECT_TRUE(text.accessibilityValue().endsWith(QStringLiteral(", Tags: a, b, c, d, e")));
    EXPECT_TRUE(text.helpText().startsWith(QStringLiteral("Budget\nSent the draft\n")));
    EXPECT_TRUE(text.helpText().endsWith(QStringLiteral("\n#a #b #c #d #e")));
}

TEST(ThreadRowText, UntitledThreadIsSpokenByItsWholeFirstStatus) {
    const ThreadMatch match = plain(touchedAt(noon, ThreadTurn::mine, QString()));
    // An untitled thread has its status in the title's place, so the label must speak it once,
    // with no subtitle to follow.
    ASSERT_FALSE(match.showsSubtitle());
    EXPECT_EQ(rowText(match).accessibilityLabel(), QStringLiteral("Sent the draft"));
}

TEST(ThreadRowText, MatchDateAndSourceJoinWithAMiddleDot) {
    ThreadMatch hit = plain(touchedAt(noon));
    hit.score = 3;
    hit.subtitle = QStringLiteral("the excerpt");
    hit.matchSource = QStringLiteral("Spec doc");
    EXPECT_EQ(rowText(hit).subtitle(), QStringLiteral("the excerpt"));
    EXPECT_EQ(rowText(hit).sourceLine(), QStringLiteral("Spec doc"));
    EXPECT_EQ(rowText(hit).accessibilityLabel(), QStringLiteral("Budget, Spec doc, the excerpt"));
    // Until here the hit has no date, so both lines stand alone. Once set, the date goes before
    // the excerpt but after the source name.
    hit.matchedAt = berlin(2026, 3, 5, 10);
    EXPECT_EQ(rowText(hit).subtitle(), QStringLiteral("Mar 5 · the excerpt"));
    EXPECT_EQ(rowText(hit).sourceLine(), QStringLiteral("Spec doc · Mar 5"));
}

} // namespace
} // namespace vorla::testing
