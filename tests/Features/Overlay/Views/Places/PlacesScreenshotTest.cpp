#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/OverlayModalLayer.h"
#include "Features/Overlay/Views/OverlayView.h"
#include "Features/Settings/AppPreferences.h"
#include "PlacesFixture.h"
#include "support/TestAppearance.h"

#include <QDir>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The Places tool and the Place editor over a thread, in the light and the dark appearance: every kind of
// row and mark the list draws, and the editor on a new Place and on a thread link.
class PlacesScreenshotTest : public PlacesTest {
protected:
    void SetUp() override {
        other = makeThread(u"Security questionnaire"_s, ThreadTurn::theirs, now.addingSeconds(-900));
        web = place(QString(), u"https://example.com/spec"_s);
        note = place(u"Room"_s, u"Building 4, room 12"_s);
        dropped = place(u"Old agenda"_s, u"https://example.com/agenda"_s, PlaceIcon::checklist);
        gone = place(u"Vendor thread"_s, u"Vendor thread"_s, std::nullopt, QUuid::createUuid());
        linked = place(QString(), u"Security questionnaire"_s, std::nullopt, other.id);
        mockups = place(u"Mockups"_s, u"https://design.example.com/board"_s, PlaceIcon::design);
        owner = makeThread(u"Budget review with finance"_s, ThreadTurn::mine, now.addingSeconds(-300),
                           {web, note, dropped, gone, linked, mockups});
    }

    QImage grab(bool dark, const std::function<void(OverlayView&)>& arrange) {
        startWithTitles({owner, other}, uR"({"https:\/\/example.com\/spec":"Product spec"})"_s);
        AppPreferences preferences;
        OverlayView view(*session, preferences);
        view.setPalette(appearance(dark));
        view.resize(700, 540);
        view.show();
        OverlayCommands(*session, view.focus()).open(owner.id);
        session->places().showPlaces();
        arrange(view);
        EXPECT_TRUE(eventually([&view] {
            const auto* layer = view.findChild<OverlayModalLayer*>();
            const auto effects = layer->findChildren<ScaleFadeEffect*>();
            return layer->scrimOpacity() == 1.0 &&
                   std::ranges::all_of(effects, [](const ScaleFadeEffect* effect) {
                       return !effect->isEnabled() || effect->progress() == 1.0;
                   });
        }));
        answerLoads();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return view.grab().toImage();
    }

    void save(const QString& name, const std::function<void(OverlayView&)>& arrange) {
        QDir().mkpath(u"screenshots"_s);
        const QImage light = grab(false, arrange);
        const QImage dark = grab(true, arrange);
        EXPECT_NE(light, dark);
        EXPECT_TRUE(light.save(u"screenshots/overlay-%1-light.png"_s.arg(name)));
        EXPECT_TRUE(dark.save(u"screenshots/overlay-%1-dark.png"_s.arg(name)));
    }

    WorkThread other;
    WorkThread owner;
    ThreadReference web;
    ThreadReference note;
    ThreadReference dropped;
    ThreadReference gone;
    ThreadReference linked;
    ThreadReference mockups;
};

// Saved, added, edited and removed Places, a broken and a sound thread link, a chosen icon and a favicon,
// with the note selected.
TEST_F(PlacesScreenshotTest, DrawsThePlacesListWithEveryMark) {
    save(u"places-list"_s, [this](OverlayView& view) {
        ThreadReference renamed = mockups;
        renamed.label = u"Mockups, second round"_s;
        draftPlaces({web, note, gone, linked, renamed, place(u"Agenda"_s, u"Bring the budget numbers"_s)});
        view.focus().setField(OverlayField::referenceRow(note.id));
    });
}

TEST_F(PlacesScreenshotTest, DrawsThePlaceEditorOnANewPlace) {
    save(u"place-editor"_s, [this](OverlayView& view) {
        session->places().showReferenceEditor(std::nullopt);
        PlaceEditorDraft& draft = *session->places().placeEditor();
        draft.setLabel(u"Roadmap"_s);
        draft.setValue(u"https://example.com/roadmap"_s);
        draft.setIcon(PlaceIcon::code);
        QCoreApplication::processEvents();
        view.focus().setField(OverlayField::referenceValue);
    });
}

TEST_F(PlacesScreenshotTest, DrawsThePlaceEditorOnAThreadLinkWithAnError) {
    save(u"place-editor-thread"_s, [this](OverlayView& view) {
        session->places().showReferenceEditor(linked);
        session->setError(u"Enter a title or value."_s);
        QCoreApplication::processEvents();
        view.focus().setField(OverlayField::referenceLabel);
    });
}

TEST_F(PlacesScreenshotTest, DrawsAnEmptyPlacesList) {
    save(u"places-empty"_s, [this](OverlayView&) { draftPlaces({}); });
}

} // namespace
} // namespace vorla::testing
