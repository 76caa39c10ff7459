#include "OverlayLaunchFixture.h"

#include <QTimeZone>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// Seconds between the Unix epoch and 2001-01-01, where the database counts moments from.
constexpr double referenceDateUnixSeconds = 978307200.0;

// A thread's reminder moment and snooze end as the database holds them, in Unix seconds; none where the
// column is empty.
struct SavedDates {
    std::optional<double> reminder;
    std::optional<double> snoozedUntil;
};

std::optional<SavedDates> savedDates(const QString& path, const QString& title) {
    const QList<QVariantList> rows =
        savedRows(path, "SELECT deadlineTime, snoozedUntil FROM threads WHERE title = ?", {title});
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    const auto moment = [&](qsizetype column) -> std::optional<double> {
        const QVariant& value = rows.first()[column];
        return value.isNull() ? std::nullopt : std::optional(value.toDouble() + referenceDateUnixSeconds);
    };
    return SavedDates{moment(0), moment(1)};
}

using ReminderLaunchTest = OverlayLaunchFixture;

TEST_F(ReminderLaunchTest, ARemindersAndASnoozeAreTypedSavedAndRemovedFromTheKeyboard) {
    const QTimeZone berlin("Europe/Berlin");
    environment.insert(u"TZ"_s, u"Europe/Berlin"_s);
    ASSERT_NO_FATAL_FAILURE(launch());

    ASSERT_NO_FATAL_FAILURE(createThread(u"Offsite"_s, u"Kickoff"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return savedDates(databasePath(), u"Offsite"_s).has_value(); },
                                timeoutMilliseconds));

    const std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);
    press(u"Return"_s);
    ASSERT_TRUE(shows(u"Offsite"_s, u"Status update"_s));

    // Tomorrow at nine, read in the pinned zone.
    press(u"ctrl+r"_s);
    ASSERT_TRUE(shows(u"Reminder editor"_s, u"Reminder expression"_s));
    ASSERT_TRUE(typeInto(u"Reminder expression"_s, u"tomorrow 9am"_s));
    keep(settled(*overlay), u"reminder-editor"_s);
    press(u"Return"_s);
    const QDateTime tomorrowAtNine(QDateTime::currentDateTime().toTimeZone(berlin).date().addDays(1),
                                   QTime(9, 0), berlin);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<SavedDates> saved = savedDates(databasePath(), u"Offsite"_s);
            return saved && saved->reminder == double(tomorrowAtNine.toSecsSinceEpoch());
        },
        timeoutMilliseconds))
        << "the reminder saved is not tomorrow at 09:00 in Berlin";
    ASSERT_TRUE(shows(u"Offsite"_s, u"Status update"_s));
    keep(settled(*overlay), u"reminder-chip"_s);

    // Snoozed for an hour, the thread leaves the list: Ctrl+R finds no thread there to open.
    press(u"ctrl+s"_s);
    ASSERT_TRUE(shows(u"Snooze editor"_s, u"Snooze expression"_s));
    ASSERT_TRUE(typeInto(u"Snooze expression"_s, u"in an hour"_s));
    const qint64 snoozedAt = QDateTime::currentSecsSinceEpoch();
    press(u"Return"_s);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<SavedDates> saved = savedDates(databasePath(), u"Offsite"_s);
            return saved && saved->snoozedUntil && *saved->snoozedUntil >= snoozedAt + 3600 - 5 &&
                   *saved->snoozedUntil <= snoozedAt + 3600 + 5;
        },
        timeoutMilliseconds))
        << "the snooze is not an hour from now";
    ASSERT_TRUE(shows(u"Threads"_s, u"Search threads"_s));
    EXPECT_EQ(overlayState().listed, QStringList()) << "a thread was still on the list";
    press(u"ctrl+r"_s);
    // The search takes what is typed next: Ctrl+R, handled before it, opened nothing.
    ASSERT_TRUE(typeInto(u"Search threads"_s, u"x"_s));
    EXPECT_EQ(overlayState().window, u"Threads"_s) << "Ctrl+R opened a thread's reminder";
    press(u"BackSpace"_s);

    // Under the snoozed threads it is there: opened, its reminder emptied and applied, the reminder goes.
    press(u"shift+ctrl+s"_s);
    ASSERT_TRUE(reaches([](const OverlayState& state) { return state.selected == u"Offsite"_s; },
                        "the snoozed thread listed and selected"));
    press(u"Return"_s);
    ASSERT_TRUE(shows(u"Offsite"_s, u"Status update"_s));
    press(u"ctrl+r"_s);
    ASSERT_TRUE(shows(u"Reminder editor"_s, u"Reminder expression"_s));
    press(u"ctrl+a"_s);
    press(u"BackSpace"_s);
    ASSERT_TRUE(reaches([](const OverlayState& state) { return state.text.isEmpty(); },
                        "the reminder expression emptied"));
    press(u"Return"_s);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<SavedDates> saved = savedDates(databasePath(), u"Offsite"_s);
            return saved && !saved->reminder && saved->snoozedUntil;
        },
        timeoutMilliseconds))
        << "the reminder is still saved";
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

} // namespace
} // namespace vorla
