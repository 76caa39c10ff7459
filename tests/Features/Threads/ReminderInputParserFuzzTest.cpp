#include "Features/Threads/ReminderInputParser.h"
#include "support/TestCalendar.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace vorla::testing {
namespace {

// Texts made of the grammar's own words, digits, punctuation, odd white space and arbitrary UTF-16 (lone
// surrogates included), so that most inputs come close to a rule before they break it.
class TextGenerator {
public:
    explicit TextGenerator(std::uint32_t seed)
        : m_random(seed) {}

    QString next() {
        QString text = chance(70) ? phrase() : noise();
        for (int mutation = chance(30) ? pick(1, 3) : 0; mutation > 0; --mutation) {
            mutate(text);
        }
        return text;
    }

    Date nextMoment() {
        // 1970 to 2200, on the minute half the time so that clock times meet now exactly.
        const double seconds =
            std::uniform_real_distribution<double>(-978307200.0, 6'333'000'000.0)(m_random);
        return Date(chance(50) ? std::floor(seconds / 60) * 60 : seconds);
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    const QString& word() { return m_words.at(pick(0, static_cast<int>(m_words.size()) - 1)); }

    // A few words of the grammar joined by spaces: close to a rule, often read.
    QString phrase() {
        QStringList words;
        for (int count = chance(75) ? pick(1, 2) : pick(3, 4); count > 0; --count) {
            words.append(word());
        }
        return words.join(u' ');
    }

    // Long runs of words, numbers, digits past 64 bits and arbitrary UTF-16 (lone surrogates included).
    QString noise() {
        QString text;
        for (int piece = pick(0, chance(20) ? 400 : 8); piece > 0; --piece) {
            switch (pick(0, 3)) {
            case 0:
                text += QString::number(pick(0, chance(10) ? 1'000'000'000 : 60));
                break;
            case 1:
                text += QString(pick(1, 25), u'9');
                break;
            case 2:
                text += QChar(static_cast<char16_t>(pick(0, 0xffff)));
                break;
            default:
                text += word();
                break;
            }
        }
        return text;
    }

    void mutate(QString& text) {
        const int position = pick(0, static_cast<int>(text.size()));
        switch (pick(0, 2)) {
        case 0:
            text.insert(position, m_separators.at(pick(0, static_cast<int>(m_separators.size()) - 1)));
            break;
        case 1:
            text.remove(position, 1);
            break;
        default:
            text.insert(position, QChar(static_cast<char16_t>(pick(0, 0xffff))));
            break;
        }
    }

    std::mt19937 m_random;
    const QStringList m_words =
        QString::fromUtf8("in|at|in 2|3|9|12|14|29|31|00|2026|9999|0000|1000000|10000|h|hrs|m|min|"
                          "hours|d|days|w|wk|weeks|half an hour|an hour|a minute|today|tomorrow|"
                          "day after tomorrow|the|next|next week|this|tonight|noon|midnight|morning|"
                          "afternoon|evening|night|monday|fri|thurs|sun|jan|feb|sept|September|may|"
                          "14th|1st|9pm|12am|12PM|9:30|21:30|02:30|2:30am|24:00|9 am|sep 14,|"
                          "2026-09-14|2028-02-29|2026-03-29|2026-10-25|14.9.2026|31.4.2026|"
                          "\u0130|\u212a|\u00df|\U0001F600")
            .split(u'|');
    const QStringList m_separators =
        QString::fromUtf8(" | at |  |\t|\n|\u00a0|\u2028|\u0085|:|.|,|-|am|pm").split(u'|');
};

// Arbitrary text never crashes or hangs the parser (the sanitizers watch every call), and whatever it
// reads, the editable text of the result reads back to the same day or minute, in either pass of an hour
// the clocks repeat.
TEST(ReminderInputParserFuzzTest, ArbitraryTextIsReadSafelyAndRoundTrips) {
    const Calendar calendars[] = {
        vorla::testing::berlinCalendar(),
        Calendar(QStringLiteral("America/Sao_Paulo"), QStringLiteral("en_US")),
        Calendar(QStringLiteral("Pacific/Apia"), QStringLiteral("en_US")),
    };
    TextGenerator generator(20260513);
    int readCount = 0;
    for (int iteration = 0; iteration < 40000; ++iteration) {
        const QString text = generator.next();
        const Date now = generator.nextMoment();
        const Calendar& calendar = calendars[iteration % std::size(calendars)];
        const std::optional<ThreadReminder> reminder = ReminderInputParser::parse(text, now, calendar);
        if (!reminder) {
            continue;
        }
        ++readCount;
        const QString editable = ReminderInputParser::editableText(*reminder, calendar);
        // Read back as the editor does, knowing the moment of the reminder it edits.
        const std::optional<ThreadReminder> readBack =
            ReminderInputParser::parse(editable, now, calendar, reminder->date(calendar));
        ASSERT_TRUE(readBack.has_value()) << text.toStdString() << " → " << editable.toStdString();
        if (const auto* time = std::get_if<ThreadReminder::Time>(&reminder->value)) {
            const Date moment = time->date;
            const Date minute = moment.addingSeconds(
                -calendar.fields(moment).second -
                (moment.secondsSinceReferenceDate() - std::floor(moment.secondsSinceReferenceDate())));
            EXPECT_EQ(*readBack, ThreadReminder::time(minute)) << text.toStdString();
        } else {
            EXPECT_EQ(*readBack, *reminder) << text.toStdString();
        }
    }
    // The generator must reach the grammar often enough for the round trip to mean something.
    EXPECT_GT(readCount, 2000);
}

} // namespace
} // namespace vorla::testing
