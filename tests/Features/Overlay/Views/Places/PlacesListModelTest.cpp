/*
 * Checks the rows that a PlacesListModel derives from a session's saved and drafted Places:
 * titles, keycaps, accessible text, icons and favicon loads. SetUp opens a thread in the session
 * and builds the scene on that session and the model on both. Tests then change the draft with
 * draftPlaces or the selection through focus, and read the outcome through row(), which flushes
 * the model first. Favicon requests collect in the fixture's loads and wait there until a test
 * answers them.
 */
#include "Features/Overlay/Views/Places/PlacesListModel.h"

#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "PlacesFixture.h"
#include "support/ModelChecks.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// One thread with a web link named by its page, a note, a title-only Place, a link to a thread that is
// gone and a Place with a chosen icon, in that order.
class PlacesListModelTest : public PlacesViewFixture {
protected:
    void SetUp() override {
        // The empty label leaves the title to the page-title cache, so this row reads "Spec".
        web = place(QString(), u"https://example.com/spec"_s);
        note = place(u"Room"_s, u"Building 4, room 12"_s);
        bare = place(u"Someone to ask"_s, std::nullopt);
        // A fresh target id matches no thread in the session, which is what makes this Place
        // unavailable.
        gone = place(u"Old plan"_s, u"Old plan"_s, std::nullopt, QUuid::createUuid());
        design = place(u"Mockups"_s, u"https://design.example.com/board"_s, PlaceIcon::design);
        owner = makeThread(u"Owner"_s, ThreadTurn::mine, now.addingSeconds(-300),
                           {web, note, bare, gone, design});
        // The raw string keeps the backslashes, and JSON reads each "\/" as a plain slash, so the
        // key equals the address of web. This call also creates the session, so it has to come
        // before the lines that use it.
        startWithTitles({owner}, uR"({"https:\/\/example.com\/spec":"Spec"})"_s);
        session->navigationFlows().openThread(owner.id);
        session->placesFlows().showPlaces();
        scene = std::make_unique<OverlayScene>(*session);
        model = std::make_unique<PlacesListModel>(*scene, session->places(), session->composer(), focus);
        modelChecks = checkModel(model.get());
    }

    // Draft and focus changes reach the rows at the flush, so tests read rows through here.
    // rowCount() has no such step and needs a flush of its own after a change.
    const PlacesListModel::Row& row(int index) {
        model->flush();
        return model->row(index);
    }

    ThreadReference web;
    ThreadReference note;
    ThreadReference bare;
    ThreadReference gone;
    ThreadReference design;
    WorkThread owner;
    OverlayFocus focus;
    std::unique_ptr<OverlayScene> scene;
    std::unique_ptr<PlacesListModel> model;
    // Members are destroyed in reverse order: the tester goes before the model it watches, and the
    // model before the scene and focus it was built with.
    std::unique_ptr<QAbstractItemModelTester> modelChecks;
};

TEST_F(PlacesListModelTest, EachSavedPlaceShowsItsTitleKeycapAndWhatItIs) {
    // Digits follow the position in the list, not the number of Places with a value: row 2 has no
    // value and no keycap, yet row 3 is still "4".
    const struct {
        int row;
        const char16_t* title;
        const char16_t* keycap;
        const char16_t* accessibleValue;
        bool unavailable;
    } cases[] = {
        {0, u"Spec", u"1", u"https://example.com/spec", false},
        {1, u"Room", u"2", u"Building 4, room 12", false},
        {2, u"Someone to ask", u"", u"", false},
        {3, u"Old plan", u"4", u"Thread unavailable", true},
        {4, u"Mockups", u"5", u"https://design.example.com/board", false},
    };
    // Stops the test here on a wrong count, before the loop asks for rows that do not exist.
    ASSERT_EQ(model->rowCount(), 5);
    for (const auto& testCase : cases) {
        const PlacesListModel::Row& shown = row(testCase.row);
        EXPECT_EQ(shown.title, QString::fromUtf16(testCase.title)) << testCase.row;
        EXPECT_EQ(shown.keycap, QString::fromUtf16(testCase.keycap)) << testCase.row;
        EXPECT_EQ(shown.accessibleValue, QString::fromUtf16(testCase.accessibleValue)) << testCase.row;
        EXPECT_EQ(shown.unavailable, testCase.unavailable) << testCase.row;
        EXPECT_FALSE(shown.changed) << testCase.row;
        EXPECT_FALSE(shown.removed) << testCase.row;
        EXPECT_TRUE(shown.actionTitle.isEmpty()) << "no row is selected";
    }
    // The hint follows the value: a web address is opened, plain text is copied.
    EXPECT_EQ(row(0).accessibleHint, u"Open place with Ctrl+Return"_s);
    EXPECT_EQ(row(1).accessibleHint, u"Copy value with Ctrl+Return"_s);
    EXPECT_EQ(row(2).accessibleHint, QString()) << "nothing to open or copy";
    EXPECT_EQ(row(3).toolTip, u"Thread unavailable"_s);
    EXPECT_EQ(row(2).toolTip, u"Someone to ask"_s) << "a Place without a value shows its title";
}

TEST_F(PlacesListModelTest, AddedEditedAndRemovedPlacesAreMarked) {
    // The copy keeps the id of note, so the draft counts as an edit of row 1 and not as a removal
    // plus an addition.
    ThreadReference edited = note;
    edited.label = u"Room 12"_s;
    const ThreadReference added = place(u"Agenda"_s, u"Bring the budget"_s);
    // Leaves out bare, which was saved third. The rows become web, edited, bare (removed), gone,
    // design, added, at indexes 0 to 5.
    draftPlaces({web, edited, gone, design, added});

    model->flush();
    ASSERT_EQ(model->rowCount(), 6) << "the removed Place stays listed where it was saved";
    EXPECT_FALSE(row(0).changed);
    EXPECT_TRUE(row(1).changed);
    EXPECT_EQ(row(1).title, u"Room 12"_s);
    EXPECT_TRUE(row(2).removed);
    EXPECT_TRUE(row(2).changed);
    EXPECT_TRUE(row(2).keycap.isEmpty()) << "a Place pending removal has no key cap";
    EXPECT_EQ(row(2).accessibleValue, u"Pending removal"_s);
    EXPECT_TRUE(row(2).accessibleHint.isEmpty());
    EXPECT_EQ(row(5).title, u"Agenda"_s);
    EXPECT_TRUE(row(5).changed);
    EXPECT_EQ(row(5).keycap, u"6"_s) << "numbered by place in the list, removed Places counted";

    // Selection goes by the Place's id, and a row pending removal can still be selected.
    focus.setField(OverlayField::placeRow(bare.id));
    EXPECT_EQ(row(2).selected, true);
    EXPECT_TRUE(row(2).actionTitle.isEmpty()) << "a removed Place says nothing of Ctrl+Return";
    focus.setField(OverlayField::placeRow(web.id));
    EXPECT_EQ(row(0).actionTitle, u"Open place"_s);
    EXPECT_TRUE(row(1).actionTitle.isEmpty()) << "only the selected row";
    EXPECT_FALSE(row(2).selected) << "the row the selection left";
}

TEST_F(PlacesListModelTest, ALookAlikeHostShowsItsPunycodeBesideIt) {
    // The host starts with Cyrillic U+0430, which looks like a Latin "a". With no label and no
    // cached title, the row falls back to the address, followed by the encoded host in brackets.
    const ThreadReference lookAlike = place(QString(), u"https://\u0430pple.com/login"_s);
    draftPlaces({web, note, bare, gone, design, lookAlike});
    const QString shown = u"https://\u0430pple.com/login (xn--pple-43d.com)"_s;
    EXPECT_EQ(row(5).title, shown);
    EXPECT_EQ(row(5).toolTip, shown);
    EXPECT_EQ(row(5).accessibleValue, shown);
}

TEST_F(PlacesListModelTest, OnlyTheFirstNinePlacesHaveADigit) {
    QList<ThreadReference> many;
    for (int number = 1; number <= 11; ++number) {
        many.append(place(u"Place %1"_s.arg(number), u"value %1"_s.arg(number)));
    }
    const WorkThread busy = makeThread(u"Busy"_s, ThreadTurn::mine, now.addingSeconds(-100), many);
    // The tester must go before its model, and the model before startWithTitles replaces the
    // session it was built on.
    modelChecks.reset();
    model.reset();
    startWithTitles({busy}, u"{}"_s);
    session->navigationFlows().openThread(busy.id);
    scene = std::make_unique<OverlayScene>(*session);
    model = std::make_unique<PlacesListModel>(*scene, session->places(), session->composer(), focus);
    modelChecks = checkModel(model.get());
    QStringList keycaps;
    for (int index = 0; index < model->rowCount(); ++index) {
        keycaps.append(row(index).keycap);
    }
    // Eleven Places give the digits 1 to 9 for indexes 0 to 8, then the shortcut symbols for
    // indexes 9 and 10. Comparing whole lists also checks the row count.
    EXPECT_EQ(keycaps, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s,
                                    u"⌘↩"_s, u"⌘↩"_s}));
}

TEST_F(PlacesListModelTest, OnlyAnAutomaticIconOfAWebPlaceLoadsItsFavicon) {
    // The load was already requested while SetUp built the model, before any row was read. Its
    // address keeps the host of the Place and swaps the path "/spec" for "/favicon.ico".
    ASSERT_EQ(loads.size(), 1) << "the note, the thread link and the chosen icon load nothing";
    EXPECT_EQ(loads.first().address, QUrl(u"https://example.com/favicon.ico"_s));
    EXPECT_EQ(row(0).icon.kind, PlaceIconContent::Kind::reference) << "the generic image while it loads";
    EXPECT_EQ(row(4).icon.imageName, u"paintbrush.pointed"_s);
    EXPECT_EQ(row(3).icon.kind, PlaceIconContent::Kind::thread);
    EXPECT_EQ(row(1).icon.kind, PlaceIconContent::Kind::note);

    answerLoads();
    EXPECT_EQ(row(0).icon.kind, PlaceIconContent::Kind::favicon);
    EXPECT_FALSE(row(0).favicon.isNull());

    // Choosing an icon replaces the favicon; automatic again loads it anew.
    ThreadReference chosen = web;
    chosen.icon = PlaceIcon::document;
    draftPlaces({chosen, note, bare, gone, design});
    EXPECT_EQ(row(0).icon.imageName, u"doc.text"_s);
    draftPlaces({web, note, bare, gone, design});
    // The earlier image is not reused: the second load is still unanswered, so the generic image
    // is back.
    EXPECT_EQ(row(0).icon.kind, PlaceIconContent::Kind::reference);
    EXPECT_EQ(loads.size(), 2);
}

TEST_F(PlacesListModelTest, APlaceLeavingTheListCancelsItsFavicon) {
    const ThreadReference added = place(u"Docs"_s, u"https://docs.example.com/a"_s);
    draftPlaces({web, note, bare, gone, design, added});
    // Called only for its flush, so that the draft has reached the rows before loads is checked.
    row(0);
    ASSERT_EQ(loads.size(), 2);
    EXPECT_EQ(loads.at(1).address, QUrl(u"https://docs.example.com/favicon.ico"_s));
    draftPlaces({web, note, bare, gone, design});
    row(0);
    // A cancelled load is flagged but stays in the list, so index 1 still means the docs favicon.
    EXPECT_TRUE(loads.at(1).cancelled);
    EXPECT_FALSE(loads.at(0).cancelled) << "a Place still listed keeps its load";
}

} // namespace
} // namespace vorla::testing
