/*
 * Renders the whole overlay to PNG files for four states of its tag tools, each in a light and a
 * dark palette. A test hands save() a picture name and a callback; save() starts the session
 * again, builds a fresh view, runs the callback to bring up the picker or a suggestion card, waits
 * for that card and grabs the view. The checks are that a card appears and that the file is
 * written; the pixels are not compared with anything.
 */
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/Tags/TagCommands.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/TagFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/OverlayView.h"
#include "Features/Overlay/Views/Tags/TagPickerView.h"
#include "Features/Overlay/Views/Tags/TagSuggestionLayer.h"
#include "Features/Settings/AppPreferences.h"
#include "support/TestAppearance.h"

#include <QDir>
#include <QImage>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The tag picker over a tagged thread and the suggestions under the search and the title, in both
// appearances, saved for review under screenshots/.
class TagToolScreenshotTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        // The ids are new on every run, so the thread below takes its tags by index: it carries
        // work and q3, which leaves urgent, waiting-on-legal and design unassigned.
        for (const QString& name : {u"work"_s, u"q3"_s, u"urgent"_s, u"waiting-on-legal"_s, u"design"_s}) {
            tags.append(WorkTag{QUuid::createUuid(), name});
        }
        thread = makeThread(u"Budget review with finance"_s, ThreadTurn::mine, berlin(2026, 3, 10, 9), {},
                            {tags[0].id, tags[1].id});
        threads = {thread, makeThread(u"Contract renewal"_s, ThreadTurn::theirs, berlin(2026, 3, 9, 11))};
    }

    // Runs the arrangement once per appearance on a newly started session and a new view, so
    // nothing typed or opened for the light picture carries into the dark one. The arrangement
    // must end with a card on screen, since the wait below accepts nothing else.
    void save(const QString& name, const std::function<void(OverlayView&)>& arrange) {
        QDir().mkpath(u"screenshots"_s);
        for (const bool dark : {false, true}) {
            start(threads, tags);
            OverlayView view(*session, preferences);
            view.setPalette(appearance(dark));
            view.resize(700, 540);
            view.show();
            // The overlay's own focus moves on showing are over before the arrangement takes the keyboard.
            settle();
            arrange(view);
            auto* layer = view.findChild<TagSuggestionLayer*>();
            // The card has come in.
            ASSERT_TRUE(eventually([layer] {
                return layer->card() != nullptr && layer->card()->graphicsEffect() == nullptr;
            })) << name.toStdString();
            QCoreApplication::processEvents();
            const QImage picture = view.grab().toImage();
            EXPECT_TRUE(picture.save(
                u"screenshots/overlay-tags-%1-%2.png"_s.arg(name, dark ? u"dark"_s : u"light"_s)));
        }
    }

    // Several passes rather than one, because handling one batch of events can post further ones.
    static void settle() {
        for (int turn = 0; turn < 4; ++turn) {
            QCoreApplication::processEvents();
        }
    }

    QList<WorkTag> tags;
    WorkThread thread;
    QList<WorkThread> threads;
};

TEST_F(TagToolScreenshotTest, DrawsThePickerOverATaggedThread) {
    save(u"picker"_s, [this](OverlayView& view) {
        session->navigationFlows().openThread(thread.id);
        OverlayCommands(*session, view.focus()).tags().showPicker();
    });
    save(u"picker-creating"_s, [this](OverlayView& view) {
        session->navigationFlows().openThread(thread.id);
        OverlayCommands(*session, view.focus()).tags().showPicker();
        TagPickerView* picker = nullptr;
        // The lookup is repeated until the picker's view exists, and only then is its input
        // filled. A failing ASSERT leaves this lambda, not save().
        ASSERT_TRUE(eventually([&] { return (picker = view.findChild<TagPickerView*>()) != nullptr; }));
        // Of the five tags only waiting-on-legal contains wa and none is called wa, so the text
        // can both match a tag and name a new one.
        session->tagPicker()->setInput(OverlayTextInput::caretAtEnd(u"wa"_s));
        session->tagPicker()->moveSelection(1);
    });
}

TEST_F(TagToolScreenshotTest, DrawsTheSuggestionsUnderTheSearchAndTheTitle) {
    save(u"search-suggestions"_s, [this](OverlayView& view) {
        view.focus().setField(OverlayField::search);
        // No tag begins with i, but waiting-on-legal and design contain it.
        session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"#i"_s));
        session->tagFlows().cycle(OverlayField::search);
    });
    save(u"title-creation"_s, [this](OverlayView& view) {
        session->navigationFlows().createThread();
        settle();
        view.focus().setField(OverlayField::title);
        // None of the five tags contains venue, which makes this the case of a tag still to be
        // created.
        session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Plan the offsite #venue"_s));
    });
}

} // namespace
} // namespace vorla::testing
