#include "OverlayLaunchFixture.h"

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// The tag names of each saved thread, "title: name, name", read beside the app.
QStringList taggedThreads(const QString& path) {
    QStringList lines;
    for (const QVariantList& row : savedRows(
             path, "SELECT threads.title, tags.name FROM threadTags "
                   "JOIN threads ON threads.id = threadTags.threadID JOIN tags ON tags.id = threadTags.tagID "
                   "ORDER BY threads.title, threadTags.position")) {
        lines.append(row[0].toString() + u": "_s + row[1].toString());
    }
    return lines;
}

class TagToolsLaunchTest : public OverlayLaunchFixture {
protected:
    // A new thread made from the search field, saved; the overlay hides.
    void createThread(const QString& title, const QString& status) {
        ASSERT_TRUE(showOverlay());
        ASSERT_TRUE(typeInto(u"Search threads"_s, title));
        press(u"Return"_s);
        ASSERT_TRUE(shows(u"New thread"_s, u"Status update"_s));
        ASSERT_TRUE(typeInto(u"Status update"_s, status)) << "the status field has the keyboard";
        press(u"shift+ctrl+Return"_s);
        ASSERT_TRUE(hidden());
    }

    bool tagsBecome(const QStringList& expected) const {
        return QTest::qWaitFor([&] { return taggedThreads(databasePath()) == expected; },
                               timeoutMilliseconds);
    }
};

TEST_F(TagToolsLaunchTest, ThePickerTogglesATagAndASuggestedTagFiltersTheList) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(createThread(u"Plain"_s, u"Nothing special"_s));
    ASSERT_NO_FATAL_FAILURE(createThread(u"Escalation"_s, u"Customer waiting"_s));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()).size() == 2; }, timeoutMilliseconds));

    // The newest thread opens from the top of the list; Ctrl+Shift+T brings the picker up with the keyboard.
    const std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(reaches([](const OverlayState& state) { return state.selected == u"Escalation"_s; },
                        "the newest thread selected"));
    press(u"Return"_s);
    ASSERT_TRUE(shows(u"Escalation"_s, u"Status update"_s));
    press(u"shift+ctrl+t"_s);
    ASSERT_TRUE(typeInto(u"Find or name a tag"_s, u"urgent"_s)) << "the picker's field has the keyboard";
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
    press(u"Escape"_s);
    EXPECT_TRUE(shows(u"Escalation"_s, u"Status update"_s));
    EXPECT_TRUE(typeInto(u"Status update"_s, u"x"_s)) << "the status field has the keyboard again";
    press(u"BackSpace"_s);

    // Back on the list, "#urg" offers the tag; Tab writes it in, Return makes it a filter.
    press(u"Escape"_s);
    ASSERT_TRUE(typeInto(u"Search threads"_s, u"#urg"_s));
    keep(settled(*overlay), u"tag-suggestions"_s);
    press(u"Tab"_s);
    EXPECT_TRUE(reaches([](const OverlayState& state) { return state.text == u"#urgent"_s; },
                        "the suggested tag written in"));
    press(u"Return"_s);
    // Only the tagged thread is listed.
    EXPECT_TRUE(reaches(
        [](const OverlayState& state) {
            return state.text.isEmpty() && state.listed == QStringList{u"Escalation"_s};
        },
        "the tag made a filter, with only the tagged thread listed"));
    keep(settled(*overlay), u"tag-filter-pill"_s);

    // The list's copy holds the tagged thread alone.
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
