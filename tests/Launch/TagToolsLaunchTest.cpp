#include "OverlayLaunchFixture.h"

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// A popup of a row or two, or the picker's list changing its marks.
constexpr qsizetype popupChange = 600;

// The tag names of each saved thread, "title: name, name", read beside the app.
QStringList taggedThreads(const QString& path) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(opened, &sqlite3_close);
    if (result != SQLITE_OK) {
        return {};
    }
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(
        database.get(),
        "SELECT threads.title, tags.name FROM threadTags "
        "JOIN threads ON threads.id = threadTags.threadID JOIN tags ON tags.id = threadTags.tagID "
        "ORDER BY threads.title, threadTags.position",
        -1, &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(prepared, &sqlite3_finalize);
    QStringList lines;
    while (statement && sqlite3_step(statement.get()) == SQLITE_ROW) {
        const auto column = [&](int index) {
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), index)));
        };
        lines.append(column(0) + u": "_s + column(1));
    }
    return lines;
}

class TagToolsLaunchTest : public OverlayLaunchFixture {
protected:
    // A new thread made from the search field, saved; the overlay hides.
    void createThread(const QString& title, const QString& status) {
        const std::optional<QString> overlay = showOverlay();
        ASSERT_TRUE(overlay);
        type(title);
        ASSERT_EQ(lineBeforeCaret(), title.toStdString());
        const QImage before = picture(*overlay);
        press(u"Return"_s);
        changedFrom(*overlay, before, largeChange);
        type(status);
        ASSERT_EQ(lineBeforeCaret(), status.toStdString()) << "the status field has the keyboard";
        press(u"shift+ctrl+Return"_s);
        ASSERT_TRUE(QTest::qWaitFor([] { return !shownOverlay(); }, timeoutMilliseconds));
    }

    bool tagsBecome(const QStringList& expected) const {
        return QTest::qWaitFor([&] { return taggedThreads(databasePath()) == expected; },
                               timeoutMilliseconds);
    }
};

TEST_F(TagToolsLaunchTest, ThePickerTogglesATagAndASuggestedTagFiltersTheList) {
    ASSERT_NO_FATAL_FAILURE(launch());
    createThread(u"Plain"_s, u"Nothing special"_s);
    createThread(u"Escalation"_s, u"Customer waiting"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()).size() == 2; }, timeoutMilliseconds));

    // The newest thread opens from the top of the list; Ctrl+Shift+T brings the picker up with the keyboard.
    std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);
    QImage before = settled(*overlay);
    press(u"Return"_s);
    before = changedFrom(*overlay, before, largeChange);
    press(u"shift+ctrl+t"_s);
    changedFrom(*overlay, before, popupChange);
    type(u"urgent"_s);
    ASSERT_EQ(lineBeforeCaret(), "urgent") << "the picker's field has the keyboard";
    keep(settled(*overlay), u"tag-picker-creating"_s);

    press(u"Return"_s);
    ASSERT_TRUE(tagsBecome({u"Escalation: urgent"_s}))
        << taggedThreads(databasePath()).join(u'\n').toStdString();
    keep(settled(*overlay), u"tag-picker-toggled"_s);
    press(u"Return"_s);
    ASSERT_TRUE(tagsBecome({})) << taggedThreads(databasePath()).join(u'\n').toStdString();
    press(u"Return"_s);
    ASSERT_TRUE(tagsBecome({u"Escalation: urgent"_s}));

    // Escape closes the picker only: the status field takes what is typed next.
    before = settled(*overlay);
    press(u"Escape"_s);
    changedFrom(*overlay, before, popupChange);
    type(u"x"_s);
    EXPECT_EQ(lineBeforeCaret(), "x") << "the status field has the keyboard again";
    press(u"BackSpace"_s);

    // Back on the list, "#urg" offers the tag; Tab writes it in, Return makes it a filter.
    press(u"Escape"_s);
    before = settled(*overlay);
    type(u"#urg"_s);
    keep(changedFrom(*overlay, before, popupChange), u"tag-suggestions"_s);
    press(u"Tab"_s);
    EXPECT_EQ(lineBeforeCaret(), "#urgent");
    before = settled(*overlay);
    press(u"Return"_s);
    keep(changedFrom(*overlay, before, popupChange), u"tag-filter-pill"_s);

    // Only the tagged thread is listed: the list's copy holds it alone.
    QGuiApplication::clipboard()->clear();
    press(u"shift+ctrl+c"_s);
    QString copied;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(copied = QGuiApplication::clipboard()->text()).isEmpty(); },
                                timeoutMilliseconds));
    EXPECT_TRUE(copied.contains(u"Escalation"_s)) << copied.toStdString();
    EXPECT_FALSE(copied.contains(u"Plain"_s)) << copied.toStdString();
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

} // namespace
} // namespace vorla
