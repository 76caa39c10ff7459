#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/OverlayScreenshots.h"
#include "Features/Overlay/Views/Places/PlacesFixture.h"
#include "Features/Settings/AppPreferences.h"
#include "support/TestAppearance.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The Places panel over a thread with a saved web page, a linked thread and a document, in the light and the
// dark look: the list with an added, an edited and a removed Place, and the Place editor.
class PlacesScreenshotTest : public PlacesViewFixture {
protected:
    void SetUp() override {
        linked = workThread(
            QUuid::createUuid(), u"Hiring plan"_s,
            {update(QUuid::createUuid(), berlin(2026, 3, 1, 9), u"Roles agreed"_s, ThreadTurn::mine)});
        thread = workThread(
            QUuid::createUuid(), u"Quarterly report draft"_s,
            {update(QUuid::createUuid(), berlin(2026, 3, 2, 9, 15), u"Outline agreed"_s, ThreadTurn::mine)});
        spec = place(u"Spec"_s, u"https://example.com/spec"_s);
        deck = place(u"Board deck"_s, u"/home/dana/Documents/board-deck.pdf"_s, PlaceIcon::document);
        thread.references = {spec, place(u"Hiring plan"_s, std::nullopt, std::nullopt, linked.id), deck};
    }

    QImage grab(bool dark, const std::function<void()>& arrange) {
        startWithTitles({thread, linked}, u"{}"_s);
        OverlayView view(*session, preferences);
        view.setPalette(appearance(dark));
        view.resize(700, 540);
        view.show();
        session->navigationFlows().openThread(thread.id);
        session->placesFlows().showPlaces();
        arrange();
        // The scrim, the panel and the thread under it have come in.
        EXPECT_TRUE(eventually([&view] { return panelHasComeIn(view); }));
        return settledPicture(view);
    }

    void save(const QString& name, const std::function<void()>& arrange) {
        saveInBothLooks(name, [&](bool dark) { return grab(dark, arrange); });
    }

    WorkThread linked;
    WorkThread thread;
    ThreadReference spec;
    ThreadReference deck;
};

TEST_F(PlacesScreenshotTest, DrawsTheListWithAddedEditedAndRemovedPlaces) {
    save(u"places-changes"_s, [this] {
        QList<ThreadReference> places = session->places().draftPlaces();
        places[0].label = u"Spec, second draft"_s;
        places.append(place(u"Design review"_s, u"https://example.com/review"_s, PlaceIcon::conversation));
        session->placesFlows().updatePlacesDraft(places, u"Change Places"_s);
        session->placesFlows().removePlace(deck.id);
    });
}

TEST_F(PlacesScreenshotTest, DrawsTheEditorOnASavedPlace) {
    save(u"place-editor"_s, [this] { session->placesFlows().showPlaceEditor(spec); });
}

} // namespace
} // namespace vorla::testing
