/*
 * Follows the tag picker and the tag suggestions through the whole overlay, from keys and clicks
 * to the tags in the store. Both appear as a card of one layer: the layer names the current card,
 * and a card that was dismissed may stay on as a child while it fades. The tests therefore tell
 * the current card from the leaving one, and pause animations to look at them halfway. Tests that
 * run in several looks call SetUp again for each round to start from a fresh overlay.
 */
#include "DesignSystem/ReduceMotion.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Views/ActiveOverlayFixture.h"
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"
#include "Features/Overlay/Views/Common/ThreadTagsView.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/Tags/TagPickerView.h"
#include "Features/Overlay/Views/Tags/TagRowList.h"
#include "Features/Overlay/Views/Tags/TagSuggestionLayer.h"
#include "Features/Overlay/Views/Tags/TagSuggestionsView.h"
#include "support/TestAppearance.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVariantAnimation>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Counts the mouse presses a widget receives.
class PressCounter final : public QObject {
public:
    // Only a reference to the count is kept, so the integer must outlive the counter.
    PressCounter(QWidget& widget, int& presses)
        : m_presses(presses) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        m_presses += event->type() == QEvent::MouseButtonPress ? 1 : 0;
        // Returning false lets the event go on to the widget, so counting does not change what the
        // click does.
        return false;
    }

private:
    int& m_presses;
};

// The tag picker and the suggestions as the user reaches them with the keyboard in the whole overlay.
class TagToolJourneyTest : public ActiveOverlayTest {
protected:
    // Also called by tests for each round, so it must be able to run again. It replaces the layer
    // pointer, and cards from an earlier round must not be used afterwards.
    void SetUp() override {
        tagged = makeThread(u"Tagged"_s, ThreadTurn::mine, now.addingSeconds(-60));
        plain = makeThread(u"Plain"_s, ThreadTurn::mine, now.addingSeconds(-120));
        build({tagged, plain});
        layer = view->findChild<TagSuggestionLayer*>();
        ASSERT_NE(layer, nullptr);
    }

    QStringList tagNamesOf(const QUuid& id) const {
        QStringList names;
        for (const WorkTag& tag : store->tags(id)) {
            names.append(tag.name);
        }
        return names;
    }

    // The names the suggestions show once the field's text and the layer have caught up.
    QStringList suggested(const QStringList& expected) const {
        QStringList names;
        // The result of the wait is ignored on purpose: the names last seen are returned even if
        // the expected ones never came, so a failing comparison prints them.
        eventually([&] { return (names = shownNames()) == expected; });
        return names;
    }

    QStringList shownNames() const {
        QStringList names;
        // A missing or hidden view counts as no names, which is how suggested({}) waits for the
        // suggestions to go.
        if (const TagSuggestionsView* shown = layer->suggestions(); shown && shown->isVisible()) {
            for (int row = 0; row < shown->list().model()->rowCount(); ++row) {
                names.append(shown->list().model()->index(row, 0).data(TagRowModel::NameRole).toString());
            }
        }
        return names;
    }

    // A card of the layer on its way out, still drawn.
    QWidget* leavingCard() const {
        // Only direct children are cards. A deeper search would also find widgets inside the
        // current card and take them for a leaving one.
        for (QWidget* child : layer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != layer->card() && child->isVisible()) {
                return child;
            }
        }
        return nullptr;
    }

    // The change running on a card, if any.
    static QVariantAnimation* running(const QWidget& card) {
        // Finished animations may still hang on the card, so the state decides and not mere
        // presence. Null means that nothing moves.
        for (QVariantAnimation* change : card.findChildren<QVariantAnimation*>()) {
            if (change->state() == QAbstractAnimation::Running) {
                return change;
            }
        }
        return nullptr;
    }

    // Pauses the change running on a card half of the way in.
    static QVariantAnimation* pausedHalfway(const QWidget& card) {
        QVariantAnimation* change = running(card);
        if (change != nullptr) {
            // Paused first, so that the clock cannot carry it past the midpoint. The caller has to
            // resume it if it waits for the change to end.
            change->pause();
            change->setCurrentTime(change->duration() / 2);
        }
        return change;
    }

    TagSuggestionLayer* layer = nullptr;
    WorkThread tagged;
    WorkThread plain;
};

TEST_F(TagToolJourneyTest, ThePickerTogglesATagOnTheThreadFromTheKeyboard) {
    session->navigationFlows().openThread(tagged.id);
    press(Keystroke{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier});
    ASSERT_TRUE(eventually([this] { return layer->picker() != nullptr && layer->picker()->isVisible(); }));
    // The picker can be visible before its field has the keyboard, and keys typed in between would
    // go elsewhere.
    ASSERT_TRUE(
        eventually([this] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), u"Find or name a tag"_s);
    const QWidget* picker = layer->picker();
    // Both edges are mapped into the overlay, as the picker and the tags row have different
    // parents. The picker's height is added to its top, so the difference of 5 is the bare gap.
    const int pickerBottom = picker->mapTo(view.get(), QPoint(0, picker->height())).y();
    const int tagsTop = view->findChild<ThreadTagsView*>()->mapTo(view.get(), QPoint()).y();
    EXPECT_EQ(tagsTop - pickerBottom, 5) << "the picker stands just above the tags row";

    type(u"urgent"_s);
    // Each Return writes to the store at once: the first makes the tag and adds it, the second
    // takes it off and the third adds it again. Escape then only closes the picker and leaves the
    // tag on the thread.
    press(Keystroke{Qt::Key_Return});
    EXPECT_EQ(tagNamesOf(tagged.id), QStringList{u"urgent"_s});
    press(Keystroke{Qt::Key_Return});
    EXPECT_TRUE(tagNamesOf(tagged.id).isEmpty());
    press(Keystroke{Qt::Key_Return});
    press(Keystroke{Qt::Key_Escape});
    EXPECT_FALSE(session->tool());
    EXPECT_TRUE(eventually([this] { return layer->picker() == nullptr; }));
    EXPECT_EQ(tagNamesOf(tagged.id), QStringList{u"urgent"_s});
}

TEST_F(TagToolJourneyTest, AClickBesideThePickerClosesIt) {
    session->navigationFlows().openThread(tagged.id);
    press(Keystroke{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier});
    ASSERT_TRUE(eventually([this] { return layer->picker() != nullptr; }));
    // The point lies left of the margin of 12 that the picker keeps from the edge, so the layer
    // itself gets the click.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(session->tool());
}

// Only one of the two tags matches what was typed, and each thread has a different tag. The single
// thread left in the list therefore shows that the filter used the right tag.
TEST_F(TagToolJourneyTest, ASuggestedTagBecomesAFilterWithTabAndReturn) {
    ASSERT_TRUE(store->addTags(tagged.id, {u"urgent"_s}));
    ASSERT_TRUE(store->addTags(plain.id, {u"later"_s}));
    type(u"#urg"_s);
    EXPECT_EQ(suggested({u"urgent"_s}), QStringList{u"urgent"_s});
    const QRect card = layer->card()->geometry();
    EXPECT_GT(card.top(), 40) << "under the search header";

    press(QList<Keystroke>{{Qt::Key_Tab}, {Qt::Key_Return}});
    EXPECT_EQ(session->list().query().filterTagIDs().size(), 1);
    EXPECT_TRUE(suggested({}).isEmpty());
    const ListedThreads listed = session->list().matches();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().id(), tagged.id);
}

// The tag comes from another thread, so the suggestion draws on the tags of the whole store. The
// click replaces just the unfinished hashtag and keeps the words before it.
TEST_F(TagToolJourneyTest, AClickedSuggestionCompletesTheTitlesHashtag) {
    ASSERT_TRUE(store->addTags(plain.id, {u"urgent"_s}));
    session->navigationFlows().createThread();
    press(Keystroke{Qt::Key_T, Qt::ControlModifier});
    type(u"Call #ur"_s);
    ASSERT_EQ(suggested({u"urgent"_s}), QStringList{u"urgent"_s});
    const TagRowList& rows = layer->suggestions()->list();
    QTest::mouseClick(const_cast<TagRowList&>(rows).viewport(), Qt::LeftButton, {},
                      rows.visualRect(rows.model()->index(0, 0)).center());
    EXPECT_EQ(session->composer().titleInput().text, u"Call #urgent"_s);
    EXPECT_TRUE(suggested({}).isEmpty());

    // No tag starts like this, so the layer shows the suggestions again with no rows but the line
    // that offers to create one.
    type(u" #brandnew"_s);
    ASSERT_TRUE(eventually([this] { return layer->suggestions() != nullptr; }));
    EXPECT_TRUE(layer->suggestions()->findChild<QLabel*>()->isVisible()) << "only the creation line";
    press(Keystroke{Qt::Key_Escape});
    EXPECT_TRUE(eventually([this] { return layer->suggestions() == nullptr; }));
}

// Counts the frames in which the tag card's holder is drawn at another height than its content asks for:
// an empty band under the rows, or rows cut off.
class MisfitFrames final : public QObject {
public:
    // Being a child of the holder, the counter is deleted with it and needs no owner in the test.
    explicit MisfitFrames(QWidget& holder)
        : QObject(&holder)
        , m_holder(holder) {
        holder.installEventFilter(this);
    }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter runs before the holder handles the paint, so it compares the height that this
        // very frame is drawn at.
        if (watched == &m_holder && event->type() == QEvent::Paint &&
            m_holder.height() != m_holder.sizeHint().height()) {
            ++count;
        }
        return false;
    }

private:
    QWidget& m_holder;
};

TEST_F(TagToolJourneyTest, ThePickerFitsItsRowsInEveryFrameAsTheyChange) {
    ASSERT_TRUE(
        store->addTags(plain.id, {u"design"_s, u"q3"_s, u"urgent"_s, u"waiting-on-legal"_s, u"work"_s}));
    session->navigationFlows().openThread(tagged.id);
    press(Keystroke{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier});
    // The effect is gone once the entrance is over. The counter is installed only then, so frames
    // of the entrance are not counted.
    ASSERT_TRUE(eventually(
        [this] { return layer->card() != nullptr && layer->card()->graphicsEffect() == nullptr; }));
    const MisfitFrames* misfits = new MisfitFrames(*layer->card());
    const int tall = layer->card()->height();

    type(u"wa"_s);
    // The row count changes before the card has been laid out again, so the test settles before it
    // measures. The final height alone would miss a single frame drawn at the old size, which is
    // what the counter is for.
    ASSERT_TRUE(eventually([this] { return layer->picker()->list().model()->rowCount() == 2; }));
    settle();
    EXPECT_LT(layer->card()->height(), tall);
    EXPECT_EQ(layer->card()->height(), layer->card()->sizeHint().height()) << "the card fits its rows";
    EXPECT_EQ(misfits->count, 0) << "the card was drawn at its old height after its rows changed";
}

// The two kinds of card differ here: the picker keeps an effect that fades without scaling, while
// the suggestions have no effect from the start. The setting is switched on before either opens.
TEST_F(TagToolJourneyTest, WithReduceMotionThePickerFadesWithoutGrowingAndTheSuggestionsComeAtOnce) {
    reduceMotion::setOn(true);
    const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
    session->navigationFlows().openThread(tagged.id);
    press(Keystroke{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier});
    ASSERT_TRUE(eventually([this] { return layer->card() != nullptr; }));
    const auto* entrance = qobject_cast<ScaleFadeEffect*>(layer->card()->graphicsEffect());
    ASSERT_NE(entrance, nullptr) << "the picker still fades in";
    EXPECT_FALSE(entrance->scales());
    press(Keystroke{Qt::Key_Escape});
    ASSERT_TRUE(eventually([this] { return layer->card() == nullptr; }));

    // The search field belongs to the list, so the test leaves the thread and moves the focus
    // there before it sets the search text.
    session->navigationFlows().goBack();
    view->focus().setField(OverlayField::search);
    ASSERT_TRUE(store->addTags(tagged.id, {u"urgent"_s}));
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"#urg"_s));
    ASSERT_TRUE(eventually([this] { return layer->card() != nullptr; }));
    EXPECT_EQ(layer->card()->graphicsEffect(), nullptr) << "the suggestions change without animation";
}

// The picker leaves as it came, shrinking to 98 % as it fades over 0.16 s (only fading under Reduce Motion);
// on its way out it takes no key: Return right after Escape toggles no tag.
TEST_F(TagToolJourneyTest, ThePickerShrinksAndFadesAwayAndTakesNoKeyOnItsWayOut) {
    QDir().mkpath(u"screenshots"_s);
    for (const auto& [reduced, dark] :
         {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}}) {
        reduceMotion::setOn(reduced);
        const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
        // Each round builds the overlay anew, and only then sets the palette on the new view.
        SetUp();
        view->setPalette(appearance(dark));
        // Gives the picker a row that Return could toggle; with no row, the check for an unchanged
        // thread would prove nothing.
        ASSERT_TRUE(store->addTags(plain.id, {u"urgent"_s}));
        session->navigationFlows().openThread(tagged.id);
        press(Keystroke{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier});
        // Waits for the entrance to end, so that the effect found after Escape is the one of the
        // exit.
        ASSERT_TRUE(eventually(
            [this] { return layer->card() != nullptr && layer->card()->graphicsEffect() == nullptr; }));

        press(Keystroke{Qt::Key_Escape});
        EXPECT_FALSE(session->tool());
        // The layer lets go of the card at once, though its widget is still drawn, so it has to be
        // found among the children.
        EXPECT_EQ(layer->card(), nullptr);
        QWidget* leaving = leavingCard();
        ASSERT_TRUE(leaving) << "the picker fades out, under Reduce Motion too";
        const auto* effect = qobject_cast<ScaleFadeEffect*>(leaving->graphicsEffect());
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->scales(), !reduced);
        // Holding the exit halfway makes sure that the picker is still there when Return is
        // pressed.
        QVariantAnimation* change = pausedHalfway(*leaving);
        ASSERT_TRUE(change);
        EXPECT_EQ(change->duration(), 160);
        EXPECT_GT(effect->progress(), 0.0);
        EXPECT_LT(effect->progress(), 1.0);
        if (!reduced) {
            EXPECT_TRUE(view->grab().save(
                u"screenshots/tag-picker-leaving-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s)));
        }
        press(Keystroke{Qt::Key_Return});
        EXPECT_TRUE(tagNamesOf(tagged.id).isEmpty()) << "the leaving picker toggled a tag";
        // Without this the card would stay halfway for good. Once it is gone the layer hides too,
        // as it has no card left.
        change->resume();
        EXPECT_TRUE(eventually([this] { return leavingCard() == nullptr && !layer->isVisible(); }));
    }
}

// The suggestions fade from the names they showed to new ones, and fade away when they go; under Reduce
// Motion they change and go at once.
TEST_F(TagToolJourneyTest, TheSuggestionsFadeBetweenTheirNamesAndAwayUnlessMotionIsReduced) {
    QDir().mkpath(u"screenshots"_s);
    for (const auto& [reduced, dark] :
         {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}}) {
        reduceMotion::setOn(reduced);
        const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
        SetUp();
        view->setPalette(appearance(dark));
        ASSERT_TRUE(store->addTags(tagged.id, {u"urgent"_s, u"update"_s, u"later"_s}));
        // Of the three tags, later does not match, and the two others come in alphabetical order.
        type(u"#u"_s);
        ASSERT_EQ(suggested({u"update"_s, u"urgent"_s}), (QStringList{u"update"_s, u"urgent"_s}));
        // The entrance must be over, or the animation found after the next key could be the
        // entrance and not the change of names.
        ASSERT_TRUE(eventually([this] { return layer->card()->graphicsEffect() == nullptr; }));

        type(u"r"_s);
        ASSERT_EQ(suggested({u"urgent"_s}), QStringList{u"urgent"_s});
        // Null under Reduce Motion, where the new names are simply there, so the picture and the
        // resume are skipped.
        QVariantAnimation* fading = pausedHalfway(*layer->card());
        EXPECT_EQ(fading != nullptr, !reduced) << "the names they showed fade over the new ones";
        if (fading) {
            EXPECT_TRUE(view->grab().save(
                u"screenshots/tag-suggestions-changing-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s)));
            fading->resume();
        }

        press(Keystroke{Qt::Key_Escape});
        EXPECT_EQ(layer->card(), nullptr);
        QWidget* leaving = leavingCard();
        // Unlike the picker, which still fades under Reduce Motion, the suggestions leave no card
        // behind there.
        EXPECT_EQ(leaving != nullptr, !reduced) << "they fade away";
        if (leaving) {
            const auto* effect = qobject_cast<ScaleFadeEffect*>(leaving->graphicsEffect());
            ASSERT_TRUE(effect);
            EXPECT_FALSE(effect->scales()) << "suggestions only fade";
            EXPECT_TRUE(eventually([this] { return leavingCard() == nullptr; }));
        }
    }
}

// A click beside a card, in the shadow around it, reaches what lies under it beside the suggestions, and
// closes the picker as any click beside it does.
TEST_F(TagToolJourneyTest, AClickInACardsShadowReachesWhatLiesUnderIt) {
    ASSERT_TRUE(store->addTags(tagged.id, {u"urgent"_s}));
    type(u"#urg"_s);
    ASSERT_EQ(suggested({u"urgent"_s}), QStringList{u"urgent"_s});
    // The click is aimed with the card's geometry, so its entrance has to be over first.
    ASSERT_TRUE(eventually([this] { return layer->card()->graphicsEffect() == nullptr; }));
    const QRect holder = layer->card()->geometry();
    // In the shadow under the card, beside the list's rows.
    const QPoint shadow(holder.center().x(), holder.bottom() - 4);
    // childAt passes over widgets that are transparent for the mouse, so it finds what lies
    // beneath the layer. The attribute is taken back before the click, which has to meet the layer
    // as a user's click would.
    layer->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* under = view->childAt(layer->mapTo(view.get(), shadow));
    layer->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    ASSERT_TRUE(under);
    int pressesUnder = 0;
    const auto counter = std::make_unique<PressCounter>(*under, pressesUnder);
    // The click is sent to the card, in its own coordinates, so it can reach the widget beneath
    // only if it is passed on. One press shows that it was passed on exactly once.
    QTest::mouseClick(layer->card(), Qt::LeftButton, {}, layer->card()->mapFrom(layer, shadow));
    EXPECT_EQ(pressesUnder, 1) << "the click reached " << under->metaObject()->className();
    EXPECT_TRUE(layer->suggestions()) << "a click beside the suggestions leaves them";

    // The picker's shadow is beside the picker: a click there closes it.
    session->navigationFlows().openThread(tagged.id);
    press(Keystroke{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier});
    ASSERT_TRUE(eventually([this] { return layer->picker() != nullptr; }));
    // Four pixels under the card's top edge is still shadow, as the picker starts further in. The
    // same kind of click that left the suggestions open closes the tool here.
    QTest::mouseClick(layer->card(), Qt::LeftButton, {}, QPoint(layer->card()->width() / 2, 4));
    EXPECT_FALSE(session->tool());
}

} // namespace
} // namespace vorla::testing
