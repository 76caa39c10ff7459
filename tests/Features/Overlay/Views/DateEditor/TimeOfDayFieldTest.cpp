#include "Features/Overlay/Views/DateEditor/TimeOfDayField.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The field shows the locale's short time and reads it back, and the 24-hour form in every locale.
TEST(TimeOfDayFieldTest, ShowsTheLocalesShortTimeAndReadsItOrTheTwentyFourHourForm) {
    const struct {
        const char* locale;
        QString shown;
        QString typed;
        std::optional<QTime> read;
    } cases[] = {
        {"en_US", u"9:00 PM"_s, u"21:30"_s, QTime(21, 30)},
        {"en_US", u"9:00 PM"_s, u"9:30 PM"_s, QTime(21, 30)},
        {"en_US", u"9:00 PM"_s, u"9:30 pm"_s, QTime(21, 30)},
        {"en_US", u"9:00 PM"_s, u"9:30\u202fPM"_s, QTime(21, 30)},
        {"en_US", u"9:00 PM"_s, u"12:05 AM"_s, QTime(0, 5)},
        {"en_US", u"9:00 PM"_s, u"0:15"_s, QTime(0, 15)},
        {"en_US", u"9:00 PM"_s, u"7pm"_s, QTime(19, 0)},
        {"en_US", u"9:00 PM"_s, u"soon"_s, std::nullopt},
        {"en_US", u"9:00 PM"_s, u"25:00"_s, std::nullopt},
        {"de_DE", u"21:00"_s, u"21:30"_s, QTime(21, 30)},
        {"de_DE", u"21:00"_s, u"9:30 PM"_s, QTime(21, 30)},
        {"de_DE", u"21:00"_s, u"9:30"_s, QTime(9, 30)},
    };
    for (const auto& test : cases) {
        TimeOfDayField field{QLocale(QLatin1StringView(test.locale))};
        field.setTime(QTime(21, 0));
        EXPECT_EQ(field.text(), test.shown) << test.locale;
        EXPECT_EQ(TimeOfDayField::read(test.typed, field.locale()), test.read)
            << test.locale << " " << test.typed.toStdString();
    }
}

// What the user types is the time as soon as it reads as one; leaving the field shows it in the locale's
// form again, or, for text that is no time, the time it had.
TEST(TimeOfDayFieldTest, TypingEitherFormChangesTheTimeAndLeavingShowsTheLocalesForm) {
    QWidget window;
    auto* field = new TimeOfDayField(QLocale(u"en_US"_s), &window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    QSignalSpy changes(field, &TimeOfDayField::timeChanged);
    const struct {
        QString typed;
        QTime time;
        QString shownAfter;
    } cases[] = {
        {u"21:30"_s, QTime(21, 30), u"9:30 PM"_s},
        {u"7:05 am"_s, QTime(7, 5), u"7:05 AM"_s},
        {u"later"_s, QTime(7, 5), u"7:05 AM"_s},
    };
    for (const auto& test : cases) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, test.typed);
        EXPECT_EQ(field->time(), test.time) << test.typed.toStdString();
        other->setFocus();
        EXPECT_EQ(field->text(), test.shownAfter) << test.typed.toStdString();
    }
    EXPECT_EQ(changes.size(), 2);
}

// The arrows step the number the caret is in, round the clock.
TEST(TimeOfDayFieldTest, TheArrowKeysStepTheHourOrTheMinutesTheCaretIsIn) {
    TimeOfDayField field{QLocale(u"en_US"_s)};
    field.setTime(QTime(11, 59));
    field.show();
    QApplication::setActiveWindow(&field);
    field.setFocus();
    field.findChild<QLineEdit*>()->setCursorPosition(1);
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.time(), QTime(12, 59));
    EXPECT_EQ(field.text(), u"12:59 PM"_s);
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.time(), QTime(13, 59)) << "the caret stayed in the hour";
    field.findChild<QLineEdit*>()->setCursorPosition(4);
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.time(), QTime(14, 0));
    field.setTime(QTime(0, 0));
    field.findChild<QLineEdit*>()->setCursorPosition(0);
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_EQ(field.time(), QTime(23, 0)) << "round the clock";
}

} // namespace
} // namespace vorla::testing
