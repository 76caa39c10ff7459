#include "DesignSystem/ReduceMotion.h"
#include "Features/Overlay/Views/ActiveOverlayFixture.h"
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"
#include "Features/Overlay/Views/Common/ThreadTagsView.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/Tags/TagPickerView.h"
#include "Features/Overlay/Views/Tags/TagRowList.h"
#include "Features/Overlay/Views/Tags/TagSuggestionLayer.h"
#include "Features/Overlay/Views/Tags/TagSuggestionsView.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The tag picker and the suggestions as the user reaches them with the keyboard in the whole overlay.
class TagToolJourneyTest : public ActiveOverlayTest {
protected:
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
        eventually([&] { return (names = shownNames()) == expected; });
        return names;
    }

    QStringList shownNames() const {
        QStringList names;
        if (const TagSuggestionsView* shown = layer->suggestions(); shown && shown->isVisible()) {
            for (int row = 0; row < shown->list().model()->rowCount(); ++row) {
                names.append(shown->list().model()->index(row, 0).data(TagRowModel::NameRole).toString());
            }
        }
        return names;
    }

    TagSuggestionLayer* layer = nullptr;
    WorkThread tagged;
    WorkThread plain;
};

TEST_F(TagToolJourneyTest, ThePickerTogglesATagOnTheThreadFromTheKeyboard) {
    session->navigation().open(tagged.id);
    press(Keystroke{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier});
    ASSERT_TRUE(eventually([this] { return layer->picker() != nullptr && layer->picker()->isVisible(); }));
    ASSERT_TRUE(
        eventually([this] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), u"Find or name a tag"_s);
    const QWidget* picker = layer->picker();
    const int pickerBottom = picker->mapTo(view.get(), QPoint(0, picker->height())).y();
    const int tagsTop = view->findChild<ThreadTagsView*>()->mapTo(view.get(), QPoint()).y();
    EXPECT_EQ(tagsTop - pickerBottom, 5) << "the picker stands just above the tags row";

    type(u"urgent"_s);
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
    session->navigation().open(tagged.id);
    press(Keystroke{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier});
    ASSERT_TRUE(eventually([this] { return layer->picker() != nullptr; }));
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(session->tool());
}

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
    const QList<ListedThread> listed = session->list().matches();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().id(), tagged.id);
}

TEST_F(TagToolJourneyTest, AClickedSuggestionCompletesTheTitlesHashtag) {
    ASSERT_TRUE(store->addTags(plain.id, {u"urgent"_s}));
    session->navigation().create();
    press(Keystroke{Qt::Key_T, Qt::ControlModifier});
    type(u"Call #ur"_s);
    ASSERT_EQ(suggested({u"urgent"_s}), QStringList{u"urgent"_s});
    const TagRowList& rows = layer->suggestions()->list();
    QTest::mouseClick(const_cast<TagRowList&>(rows).viewport(), Qt::LeftButton, {},
                      rows.visualRect(rows.model()->index(0, 0)).center());
    EXPECT_EQ(session->composer().titleInput().text, u"Call #urgent"_s);
    EXPECT_TRUE(suggested({}).isEmpty());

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
    explicit MisfitFrames(QWidget& holder)
        : QObject(&holder)
        , m_holder(holder) {
        holder.installEventFilter(this);
    }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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
    session->navigation().open(tagged.id);
    press(Keystroke{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier});
    ASSERT_TRUE(eventually(
        [this] { return layer->card() != nullptr && layer->card()->graphicsEffect() == nullptr; }));
    const MisfitFrames* misfits = new MisfitFrames(*layer->card());
    const int tall = layer->card()->height();

    type(u"wa"_s);
    ASSERT_TRUE(eventually([this] { return layer->picker()->list().model()->rowCount() == 2; }));
    settle();
    EXPECT_LT(layer->card()->height(), tall);
    EXPECT_EQ(layer->card()->height(), layer->card()->sizeHint().height()) << "the card fits its rows";
    EXPECT_EQ(misfits->count, 0) << "the card was drawn at its old height after its rows changed";
}

TEST_F(TagToolJourneyTest, WithReduceMotionThePickerFadesWithoutGrowingAndTheSuggestionsComeAtOnce) {
    reduceMotion::setOn(true);
    const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
    session->navigation().open(tagged.id);
    press(Keystroke{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier});
    ASSERT_TRUE(eventually([this] { return layer->card() != nullptr; }));
    const auto* entrance = qobject_cast<ScaleFadeEffect*>(layer->card()->graphicsEffect());
    ASSERT_NE(entrance, nullptr) << "the picker still fades in";
    EXPECT_FALSE(entrance->scales());
    press(Keystroke{Qt::Key_Escape});
    ASSERT_TRUE(eventually([this] { return layer->card() == nullptr; }));

    session->navigation().back();
    view->focus().setField(OverlayField::search);
    ASSERT_TRUE(store->addTags(tagged.id, {u"urgent"_s}));
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"#urg"_s));
    ASSERT_TRUE(eventually([this] { return layer->card() != nullptr; }));
    EXPECT_EQ(layer->card()->graphicsEffect(), nullptr) << "the suggestions change without animation";
}

} // namespace
} // namespace vorla::testing
