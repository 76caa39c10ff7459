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
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(opened, &sqlite3_close);
    if (result != SQLITE_OK) {
        return std::nullopt;
    }
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(database.get(), "SELECT deadlineTime, snoozedUntil FROM threads WHERE title = ?", -1,
                       &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(prepared, &sqlite3_finalize);
    const QByteArray titleText = title.toUtf8();
    if (!statement ||
        sqlite3_bind_text(statement.get(), 1, titleText.constData(), int(titleText.size()), SQLITE_STATIC) !=
            SQLITE_OK ||
        sqlite3_step(statement.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    const auto moment = [&](int column) -> std::optional<double> {
        if (sqlite3_column_type(statement.get(), column) == SQLITE_NULL) {
            return std::nullopt;
        }
        return sqlite3_column_double(statement.get(), column) + referenceDateUnixSeconds;
    };
    return SavedDates{moment(0), moment(1)};
}

class ReminderLaunchTest : public OverlayLaunchFixture {
protected:
    // Waits until a text caret blinks in the window: the editor has come in and its field has the keyboard,
    // so what is typed next lands there. A blink changes a thin line of pixels; the panel's entrance many.
    static bool caretBlinks(const QString& window) {
        QImage last = picture(window);
        return QTest::qWaitFor(
            [&] {
                const QImage now = picture(window);
                const qsizetype changed = differingPixels(last, now);
                last = now;
                return changed > 0 && changed < 200;
            },
            timeoutMilliseconds);
    }
};

TEST_F(ReminderLaunchTest, ARemindersAndASnoozeAreTypedSavedAndRemovedFromTheKeyboard) {
    const QTimeZone berlin("Europe/Berlin");
    environment.insert(u"TZ"_s, u"Europe/Berlin"_s);
    ASSERT_NO_FATAL_FAILURE(launch());

    std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);
    QImage before = settled(*overlay);
    press(u"ctrl+n"_s);
    changedFrom(*overlay, before, largeChange);
    press(u"ctrl+t"_s);
    type(u"Offsite"_s);
    ASSERT_EQ(lineBeforeCaret(), "Offsite") << "the title field has the keyboard";
    press(u"Tab"_s);
    type(u"Kickoff"_s);
    press(u"shift+ctrl+Return"_s);
    ASSERT_TRUE(QTest::qWaitFor([] { return !shownOverlay(); }, timeoutMilliseconds));
    ASSERT_TRUE(QTest::qWaitFor([&] { return savedDates(databasePath(), u"Offsite"_s).has_value(); },
                                timeoutMilliseconds));

    overlay = showOverlay();
    ASSERT_TRUE(overlay);
    before = settled(*overlay);
    press(u"Return"_s);
    changedFrom(*overlay, before, largeChange);

    // Tomorrow at nine, read in the pinned zone.
    before = settled(*overlay);
    press(u"ctrl+r"_s);
    changedFrom(*overlay, before, largeChange);
    ASSERT_TRUE(caretBlinks(*overlay)) << "the reminder editor's field never took the keyboard";
    type(u"tomorrow 9am"_s);
    ASSERT_EQ(lineBeforeCaret(), "tomorrow 9am") << "the editor's field has the keyboard";
    keep(settled(*overlay), u"reminder-editor"_s);
    before = picture(*overlay);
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
    keep(changedFrom(*overlay, before, largeChange), u"reminder-chip"_s);

    // Snoozed for an hour, the thread leaves the list: Ctrl+R finds no thread there to open.
    before = settled(*overlay);
    press(u"ctrl+s"_s);
    changedFrom(*overlay, before, largeChange);
    ASSERT_TRUE(caretBlinks(*overlay)) << "the snooze editor's field never took the keyboard";
    type(u"in an hour"_s);
    ASSERT_EQ(lineBeforeCaret(), "in an hour");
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
    const QImage list = settled(*overlay);
    press(u"ctrl+r"_s);
    QTest::qWait(500);
    EXPECT_LT(differingPixels(list, settled(*overlay)), largeChange) << "a thread was still on the list";

    // Under the snoozed threads it is there: opened, its reminder emptied and applied, the reminder goes.
    press(u"shift+ctrl+s"_s);
    changedFrom(*overlay, list, largeChange / 4);
    before = settled(*overlay);
    press(u"Return"_s);
    changedFrom(*overlay, before, largeChange);
    before = settled(*overlay);
    press(u"ctrl+r"_s);
    changedFrom(*overlay, before, largeChange);
    // The saved reminder is offered wholly selected, which hides the caret until End moves it.
    settled(*overlay);
    press(u"End"_s);
    ASSERT_TRUE(caretBlinks(*overlay)) << "the reminder editor's field never took the keyboard";
    press(u"ctrl+a"_s);
    press(u"BackSpace"_s);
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
