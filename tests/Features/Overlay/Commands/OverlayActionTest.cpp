/*
 * Checks OverlayAction alone, without a session: how a query finds a row, when run calls the
 * operation, and how key symbols are turned into Linux key names for display.
 */
#include "Features/Overlay/Commands/OverlayAction.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// A row with a fixed id and no operation, enough for matching and display.
OverlayAction row(const QString& title, const QString& shortcut = {}, const QString& detail = {}) {
    return OverlayAction{u"row"_s, title, shortcut, detail, true, {}};
}

// A query is split at white space, and each word has to occur somewhere in the title, detail or
// shown shortcut. "rem pla" finds "Delete place" because delete also counts as remove, while
// "openplace" fails since a word cannot span title and detail. The id is not searched, as the last
// case shows.
TEST(OverlayActionTest, QueriesMatchEveryWordIgnoringCaseAccentsAndTheRemoveDeleteSynonyms) {
    const struct {
        OverlayAction action;
        const char16_t* query;
        bool matches;
    } cases[] = {
        {row(u"Delete place"_s), u"", true},
        {row(u"Delete place"_s), u"  \t ", true},
        {row(u"Delete place"_s), u"rem pla", true},
        {row(u"Delete thread…"_s), u"remove thread", true},
        {row(u"Remove place"_s, u"⌘⌫"_s), u"delete", true},
        {row(u"Delete place"_s), u"REMOVE", true},
        {row(u"Café notes"_s), u"cafe", true},
        {row(u"Settings…"_s, u"⌘,"_s), u"settings", true},
        {row(u"Settings…"_s, u"⌘,"_s), u"ctrl+,", true},
        {row(u"Settings…"_s, u"⌘,"_s), u"settings xyz", false},
        {row(u"Move place up"_s, u"⌘↑"_s, u"Already the first place."_s), u"already first", true},
        {row(u"Open place"_s), u"pla", true},
        {row(u"Open"_s, {}, u"place"_s), u"openplace", false},
        {row(u"Open"_s, {}, u"place"_s), u"open\u00a0place", true},
        {OverlayAction{u"settings"_s, u"Other"_s, {}, {}, true, {}}, u"settings", false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(testCase.action.matches(QStringView(testCase.query)), testCase.matches)
            << testCase.action.title.toStdString() << " / "
            << QString::fromUtf16(testCase.query).toStdString();
    }
}

TEST(OverlayActionTest, RunPerformsOnlyAnEnabledRowWithAnOperation) {
    int runs = 0;
    OverlayAction action{u"settings"_s, u"Settings…"_s, u"⌘,"_s, {}, true, [&runs] { ++runs; }};
    action.run();
    EXPECT_EQ(runs, 1);

    // The operation is still there, so the count staying at 1 is due to the flag.
    action.enabled = false;
    action.run();
    EXPECT_EQ(runs, 1);

    const OverlayAction informational{u"keys"_s, u"Move with ↑ ↓"_s, {}, {}, true, {}};
    informational.run();
    EXPECT_EQ(runs, 1);
}

TEST(OverlayActionTest, KeysAndDetailsAreShownWithLinuxKeyNames) {
    // The symbols come with Shift first, yet Ctrl leads in the shown name.
    const OverlayAction action = row(u"Undo"_s, u"⇧⌘Z"_s, u"Undo with ⌘Z."_s);
    EXPECT_EQ(action.shownShortcut(), u"Ctrl+Shift+Z"_s);
    EXPECT_EQ(action.shownDetail(), u"Undo with Ctrl+Z."_s);
}

} // namespace
} // namespace vorla::testing
