/*
 * Drives the Places tool of the whole overlay with key presses and typed text, and checks both
 * what the widgets show and what the session holds. The fixture opens a thread with one saved
 * Place and waits for its list; the tests then go from the list to the editor and back. The editor
 * comes and goes as the tool changes, so panels are looked up at each use and waited for before
 * they are touched. Some tests change the session's draft directly where typing would add nothing.
 */
#include "DesignSystem/CommandHint.h"
#include "DesignSystem/ReduceMotion.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Views/ActiveOverlayFixture.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/Places/PlaceEditorField.h"
#include "Features/Overlay/Views/Places/PlaceEditorView.h"
#include "Features/Overlay/Views/Places/PlaceIconSwatch.h"
#include "Features/Overlay/Views/Places/PlacesListModel.h"
#include "Features/Overlay/Views/Places/PlacesListView.h"
#include "support/TestAppearance.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScopeGuard>
#include <QVariantAnimation>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The whole overlay on a thread with one saved web Place, its Places tool open from the keyboard.
class PlacesViewsTest : public ActiveOverlayTest {
protected:
    // The owner carries the web Place before the overlay is built, and it is opened before Ctrl+P
    // so that the list shows its Places. The last wait is an ASSERT because GoogleTest skips the
    // test body after a fatal failure in SetUp, which lets the tests use list() without a null
    // check.
    void SetUp() override {
        web = ThreadReference(QUuid::createUuid(), u"Spec"_s, u"https://example.com/spec"_s, std::nullopt,
                              std::nullopt, Date(0));
        other = makeThread(u"Other"_s, ThreadTurn::mine, now.addingSeconds(-500));
        owner = makeThread(u"Owner"_s, ThreadTurn::mine, now.addingSeconds(-300), {web});
        build({owner, other});
        OverlayCommands(*session, view->focus()).open(owner.id);
        settle();
        press({Qt::Key_P, Qt::ControlModifier});
        ASSERT_TRUE(eventually([this] { return list() != nullptr; }));
    }

    // Both lookups run afresh on each call and give null while the panel does not exist. The
    // editor is gone once it has applied or closed, so a pointer to it must not be kept across
    // such a step.
    PlacesListView* list() const { return view->findChild<PlacesListView*>(); }
    PlaceEditorView* editor() const { return view->findChild<PlaceEditorView*>(); }

    // Matches the hint by its exact title and gives null when the panel has none. It is a template
    // so that the list and the editor can both be searched.
    template <typename Panel> CommandHint* hint(Panel* panel, const QString& title) const {
        for (CommandHint* hint : panel->template findChildren<CommandHint*>()) {
            if (hint->title() == title) {
                return hint;
            }
        }
        return nullptr;
    }

    QStringList labelTexts(QWidget* panel) const {
        QStringList texts;
        for (const QLabel* label : panel->findChildren<QLabel*>()) {
            // Visibility is judged relative to the panel, so a label hidden inside it is left out
            // even though it still has text, while a panel that is itself not on screen yet does
            // not empty the result.
            if (label->isVisibleTo(panel) && !label->text().isEmpty()) {
                texts.append(label->text());
            }
        }
        return texts;
    }

    // The box around a field of the editor.
    PlaceEditorField* box(const QLineEdit& field) const {
        // Finds the box by ancestry, so it holds however deep the field sits in it. The editor
        // must be open, since it is dereferenced here.
        for (PlaceEditorField* box : editor()->findChildren<PlaceEditorField*>()) {
            if (box->isAncestorOf(&field)) {
                return box;
            }
        }
        return nullptr;
    }

    // Existing is not enough: the editor must also be visible and settled before keys are sent or
    // its fields are read.
    void openEditor() {
        press({Qt::Key_N, Qt::ControlModifier});
        ASSERT_TRUE(eventually([this] { return editor() != nullptr && editor()->isVisible(); }));
        settle();
    }

    ThreadReference web;
    WorkThread other;
    WorkThread owner;
};

TEST_F(PlacesViewsTest, TheListHasTheKeyboardOnTheFirstPlace) {
    // The overlay's own idea of the focus and the widget that really holds the keyboard are
    // checked apart, as one could move without the other.
    EXPECT_EQ(view->focus().field(), OverlayField::placeRow(web.id));
    EXPECT_EQ(keyboardHolder(), &list()->list());
    EXPECT_TRUE(hint(list(), u"Edit place"_s)->isEnabled());
    EXPECT_TRUE(hint(list(), u"Add place"_s)->isEnabled());
    EXPECT_EQ(list()->model().row(0).actionTitle, u"Open place"_s);
}

TEST_F(PlacesViewsTest, APlaceIsTypedAppliedAndMarkedAsAdded) {
    openEditor();
    EXPECT_TRUE(labelTexts(editor()).contains(u"Add place"_s));
    EXPECT_EQ(editor()->accessibleName(), u"Add place"_s);
    // Apply is off while the value is empty and comes on with the typed URL, so the pair of checks
    // shows that typing reached the draft behind the editor.
    EXPECT_FALSE(hint(editor(), u"Apply to draft"_s)->isEnabled()) << "nothing to apply yet";
    EXPECT_EQ(keyboardHolder(), &editor()->valueField()) << "a new Place starts in its value";

    type(u"https://example.com/b"_s);
    EXPECT_EQ(session->places().placeEditor()->value(), u"https://example.com/b"_s);
    EXPECT_TRUE(hint(editor(), u"Apply to draft"_s)->isEnabled());
    press(Keystroke{Qt::Key_Return});

    // Applying swaps the panels, so the test waits for both halves: the list is there and the
    // editor is gone.
    ASSERT_TRUE(eventually([this] { return list() != nullptr && editor() == nullptr; }));
    // The model is flushed before its rows are read. The saved Place and the new one make 2 rows,
    // and the new one, at index 1, has the keycap 2.
    list()->model().flush();
    ASSERT_EQ(list()->model().rowCount(), 2);
    EXPECT_TRUE(list()->model().row(1).changed);
    EXPECT_EQ(list()->model().row(1).keycap, u"2"_s);
    // The test never sees the id made for the new Place, so it takes it from the row.
    EXPECT_EQ(view->focus().field(), OverlayField::placeRow(list()->model().row(1).place.id))
        << "the applied Place has the keyboard";
}

// The same key has two outcomes, decided by whether anything was typed. The untouched editor
// closes without a question, and the second round, with a value in it, keeps the editor open under
// the confirmation.
TEST_F(PlacesViewsTest, EscapeAsksBeforeLosingWhatWasTyped) {
    openEditor();
    press(Keystroke{Qt::Key_Escape});
    EXPECT_FALSE(session->isToolOpen(OverlayTool::Kind::placeEditor)) << "nothing typed: it just closes";

    openEditor();
    type(u"Budget"_s);
    press(Keystroke{Qt::Key_Escape});
    EXPECT_EQ(session->confirmation(), OverlayConfirmation::discardPlace);
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::placeEditor));
}

TEST_F(PlacesViewsTest, EditingAPlaceShowsItAndCyclesItsIcon) {
    // Return on a row edits its Place; Ctrl+Return is the key that opens it.
    press(Keystroke{Qt::Key_Return});
    ASSERT_TRUE(eventually([this] { return editor() != nullptr && editor()->isVisible(); }));
    settle();
    EXPECT_TRUE(labelTexts(editor()).contains(u"Edit place"_s));
    EXPECT_EQ(editor()->labelField().text(), u"Spec"_s);
    EXPECT_EQ(editor()->valueField().text(), u"https://example.com/spec"_s);

    // Collects the icons of all selected swatches rather than the first, so that comparing with a
    // list of one also proves that no second swatch stayed selected.
    const auto selectedSwatches = [this] {
        QList<std::optional<PlaceIcon>> selected;
        for (const PlaceIconSwatch* swatch : editor()->findChildren<PlaceIconSwatch*>()) {
            if (swatch->isSelected()) {
                selected.append(swatch->icon());
            }
        }
        return selected;
    };
    EXPECT_EQ(selectedSwatches(), (QList<std::optional<PlaceIcon>>{std::nullopt}));
    press({Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier});
    settle();
    EXPECT_EQ(selectedSwatches(), (QList<std::optional<PlaceIcon>>{PlaceIcon::document}));
    // The index counts swatches in child order, so adding or reordering icons before the meeting
    // one changes what this click picks.
    editor()->findChildren<PlaceIconSwatch*>().at(7)->click();
    settle();
    EXPECT_EQ(session->places().placeEditor()->icon(), PlaceIcon::meeting);
}

// The ring fades from the box the keyboard leaves to the one it enters, easing out over 0.16 s: halfway, both
// boxes show part of it. Under Reduce Motion it moves at once.
TEST_F(PlacesViewsTest, TheFocusRingFadesToTheBoxWithTheKeyboardUnlessMotionIsReduced) {
    QDir().mkpath(u"screenshots"_s);
    for (const auto& [reduced, dark] :
         {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}}) {
        reduceMotion::setOn(reduced);
        // The guard puts the setting back at the end of each round and also when an ASSERT leaves
        // the test early, so later tests don't inherit reduced motion.
        const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
        view->setPalette(appearance(dark));
        openEditor();
        PlaceEditorField* title = box(editor()->labelField());
        PlaceEditorField* value = box(editor()->valueField());
        ASSERT_TRUE(title && value);
        // A new Place starts in its value, so that ring must be fully in before Tab; otherwise the
        // fade measured below would start from an unknown point.
        ASSERT_TRUE(eventually([value] { return value->ringShown() == 1.0; })) << reduced;
        EXPECT_EQ(title->ringShown(), 0.0);

        press(Keystroke{Qt::Key_Tab});
        ASSERT_EQ(keyboardHolder(), &editor()->labelField());
        auto* ring = title->findChild<QVariantAnimation*>();
        ASSERT_TRUE(ring);
        if (reduced) {
            EXPECT_EQ(ring->state(), QAbstractAnimation::Stopped);
            EXPECT_EQ(title->ringShown(), 1.0) << "under Reduce Motion the ring is there at once";
            EXPECT_EQ(value->ringShown(), 0.0);
        } else {
            ASSERT_EQ(ring->state(), QAbstractAnimation::Running);
            EXPECT_EQ(ring->duration(), 160);
            // Each box has its own animation. Both are paused before they are set to 80 of their
            // 160 ms, so the clock cannot move them on while the values are read and the picture
            // is taken.
            ring->pause();
            ring->setCurrentTime(ring->duration() / 2);
            auto* leaving = value->findChild<QVariantAnimation*>();
            leaving->pause();
            leaving->setCurrentTime(leaving->duration() / 2);
            EXPECT_GT(title->ringShown(), 0.5) << "easing out, it is past halfway at half the time";
            EXPECT_LT(title->ringShown(), 1.0);
            EXPECT_GT(value->ringShown(), 0.0);
            EXPECT_TRUE(view->grab().save(
                u"screenshots/place-editor-focus-ring-moving-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s)));
            // Paused animations would never arrive, so both must go on before the wait for the
            // final 1.0 and 0.0.
            ring->resume();
            leaving->resume();
            EXPECT_TRUE(eventually([&] { return title->ringShown() == 1.0 && value->ringShown() == 0.0; }));
        }
        // Nothing was typed, so Escape closes without a question. The wait for null keeps
        // openEditor in the next round from finding this round's editor.
        press(Keystroke{Qt::Key_Escape});
        ASSERT_TRUE(eventually([this] { return editor() == nullptr; }));
    }
}

// A recognised link turns the draft from a URL into a target thread. The value field stays in the
// editor but is hidden, so the keyboard has to move on to the title.
TEST_F(PlacesViewsTest, AThreadLinkInTheValueBecomesTheLinkedThread) {
    openEditor();
    type(ThreadLink::text(other.id));
    settle();
    ASSERT_EQ(session->places().placeEditor()->targetThreadID(), other.id);
    EXPECT_EQ(keyboardHolder(), &editor()->labelField()) << "the value field gave way to the thread box";
    EXPECT_FALSE(editor()->valueField().isVisible());
    EXPECT_FALSE(editor()->findChildren<PlaceIconSwatch*>().first()->isVisible()) << "no icon for a thread";
    const QStringList texts = labelTexts(editor());
    EXPECT_TRUE(texts.contains(u"Other"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"Leave the title empty to use the thread’s current title."_s));
}

// The link is well formed but names the thread that owns the Places, so no target is set and the
// text stays in its visible field beside the reason.
TEST_F(PlacesViewsTest, ALinkToTheOpenThreadItselfShowsWhyAndKeepsTheValue) {
    openEditor();
    type(ThreadLink::text(owner.id));
    settle();
    EXPECT_FALSE(session->places().placeEditor()->targetThreadID());
    EXPECT_TRUE(editor()->valueField().isVisible());
    EXPECT_TRUE(labelTexts(editor()).contains(u"A thread cannot link to itself."_s));
}

TEST_F(PlacesViewsTest, AHugeURLThatNoAppOpensLeavesThePanelLaidOut) {
    // The URL is 1,000,020 characters long and the Place has no label, so the row has to fall back
    // on the URL for its text.
    const QString huge = u"https://example.com/"_s + QString(1'000'000, u'a');
    const ThreadReference place(QUuid::createUuid(), QString(), huge, std::nullopt, std::nullopt, Date(0));
    session->placesFlows().updatePlacesDraft({web, place}, u"Add Place"_s);
    view->focus().setField(OverlayField::placeRow(place.id));
    settle();
    // Measured before the error appears, to compare with the width after it.
    const int panelWidth = list()->width();
    // The row, its tooltip and what a screen reader hears are a line each, cut in the middle.
    const QModelIndex row = list()->model().index(1);
    for (const int role : {Qt::DisplayRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole}) {
        const QString text = row.data(role).toString();
        EXPECT_TRUE(text.startsWith(u"https://example.com/aaa"_s)) << role;
        EXPECT_LT(text.size(), 600) << role;
    }

    // Makes opening a URL fail in the fixture, so that Ctrl+Return brings up the error line, which
    // quotes the URL.
    opensURLs = false;
    press(Keystroke{Qt::Key_Return, Qt::ControlModifier});
    settle();
    const QLabel* error = nullptr;
    for (const QLabel* label : list()->findChildren<QLabel*>()) {
        if (label->text().startsWith(u"No app could open this URL: "_s)) {
            error = label;
        }
    }
    ASSERT_NE(error, nullptr);
    // The quote takes a line of its own at most, and the panel asks no more room than it has.
    EXPECT_LE(error->heightForWidth(error->width()), 3 * error->fontMetrics().height());
    // A minimum wider than the panel would let the layout push it wider, even if it has not grown
    // yet.
    EXPECT_LE(list()->minimumSizeHint().width(), list()->width());
    EXPECT_EQ(list()->width(), panelWidth);
}

} // namespace
} // namespace vorla::testing

namespace vorla::testing {
namespace {

// The pasted link becomes the second Place after the web one, so the key 2 follows it. Escape must
// then lead back to the owner with its Places tool open again, even after an update was saved in
// the linked thread.
TEST_F(PlacesViewsTest, ANumberFollowsAThreadLinkAndEscapeComesBackToThePlaces) {
    ASSERT_TRUE(session->placesFlows().pasteThreadLink(ThreadLink::text(other.id), now));
    settle();
    press(Keystroke{Qt::Key_2});
    ASSERT_EQ(session->screen(), OverlayScreen::detail(other.id));
    type(u"Linked"_s);
    press(Keystroke{Qt::Key_Return, Qt::ControlModifier});
    ASSERT_EQ(session->screen(), OverlayScreen::detail(other.id)) << "a saved update keeps the linked thread";
    press(Keystroke{Qt::Key_Escape});
    EXPECT_EQ(session->screen(), OverlayScreen::detail(owner.id));
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::places));
    EXPECT_TRUE(eventually([this] { return list() != nullptr && list()->isVisible(); }));
}

} // namespace
} // namespace vorla::testing
