/*
 * Drives the pane of a single thread through a session and checks it by what a user can read,
 * click and see. startWith() builds the session, the scene and the view in that order; a test then
 * changes the session through its flows or clicks a button found by its text, lets the events run
 * so that the view refreshes, and reads back texts, geometry or pixels. The motion tests hold a
 * running animation partway, so that the state in between does not depend on the machine's speed.
 * Some tests also save pictures under screenshots/, which are not compared with anything.
 */
#include "Features/Overlay/Views/Thread/ThreadDetailView.h"

#include "DesignSystem/HeightMotion.h"
#include "DesignSystem/MarkdownText.h"
#include "DesignSystem/ReduceMotion.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/Thread/ResponsibilitySelector.h"
#include "Features/Overlay/Views/Thread/StatusComposer.h"
#include "Features/Overlay/Views/Thread/StatusComposerOption.h"
#include "Features/Overlay/Views/Thread/ThreadDetailControlsChip.h"
#include "Features/Overlay/Views/Thread/ThreadTimelineModel.h"
#include "Features/Overlay/Views/Thread/ThreadTimelineView.h"
#include "Features/Settings/AppPreferences.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>
#include <algorithm>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::berlin;
using testing::fixedID;
using testing::resolution;
using testing::update;
using testing::workThread;

// Fixed colours keep the pictures from following the desktop's theme. Roles not set here keep the
// application palette's colours.
QPalette appearance(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(30, 30, 32) : QColor(236, 236, 238));
    palette.setColor(QPalette::WindowText, dark ? QColor(236, 236, 236) : QColor(20, 20, 20));
    palette.setColor(QPalette::Base, dark ? QColor(30, 30, 32) : QColor(255, 255, 255));
    palette.setColor(QPalette::Text, dark ? QColor(236, 236, 236) : QColor(20, 20, 20));
    palette.setColor(QPalette::Button, dark ? QColor(58, 58, 60) : QColor(250, 250, 250));
    palette.setColor(QPalette::ButtonText, dark ? QColor(236, 236, 236) : QColor(20, 20, 20));
    palette.setColor(QPalette::Highlight, dark ? QColor(10, 132, 255) : QColor(0, 122, 255));
    return palette;
}

// The texts the timeline's rows draw.
QStringList timelineTexts(const ThreadTimelineModel& timeline) {
    QStringList texts;
    for (int row = 0; row < timeline.rowCount(); ++row) {
        const ThreadTimelineModel::Item& item = timeline.item(row);
        // A heading row contributes its heading and nothing else; the code below reads item.event
        // and is meant for event rows.
        if (item.heading) {
            texts.append(*item.heading);
            continue;
        }
        texts.append(item.text.text);
        // A part that is absent adds nothing, not an empty string, so the list holds just what the
        // row shows.
        for (const std::optional<QString>& part : {item.event->foldedCount, item.event->turnLabel}) {
            if (part) {
                texts.append(*part);
            }
        }
        if (item.event->changedPlaces) {
            texts.append(u"Places updated"_s);
        }
    }
    return texts;
}

// The texts a user reads in the pane once the views have refreshed for the changes made so far.
QStringList visibleTexts(const QWidget& view) {
    QCoreApplication::processEvents();
    QStringList texts;
    for (const QWidget* child : view.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the child would be seen if the pane were shown. That lets the
        // tests that never call show() read texts too; isVisible would be false for every child
        // there.
        if (!child->isVisibleTo(&view)) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
            texts.append(label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
            texts.append(button->text());
        } else if (const auto* timeline = qobject_cast<const ThreadTimelineView*>(child)) {
            texts.append(timelineTexts(timeline->timeline()));
        } else if (const auto* markdown = qobject_cast<const MarkdownText*>(child)) {
            // Markdown is read as it is rendered: Call the **bank** is listed as Call the bank.
            texts.append(markdown->visibleText());
        }
    }
    return texts;
}

// A part of a text is enough, so Waiting is also found in Waiting on the caterer. A text expected
// to be hidden must therefore occur in no visible text at all.
bool showsText(const QWidget& view, const QString& part) {
    return std::ranges::any_of(visibleTexts(view), [&](const QString& text) { return text.contains(part); });
}

// Returns the first visible button whose text contains the part, or null if there is none. Most
// callers click the result directly, so the part must belong to a button that the current screen
// shows. Pending events are handled first, so a button that the last change brought up is already
// found.
QAbstractButton* buttonNamed(const QWidget& view, const QString& part) {
    QCoreApplication::processEvents();
    for (QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&view) && button->text().contains(part)) {
            return button;
        }
    }
    return nullptr;
}

class ThreadDetailViewTest : public testing::OverlaySessionTest {
protected:
    // Can be called again within a test. The old view goes first, before the session and the scene
    // it was built on are replaced.
    void startWith(const QList<WorkThread>& threads) {
        view.reset();
        start(threads);
        scene = std::make_unique<OverlayScene>(*session);
        view = std::make_unique<ThreadDetailView>(
            *scene,
            ThreadDetailView::Features{.composer = session->composer(),
                                       .places = session->places(),
                                       .history = session->history(),
                                       .navigation = session->navigation()},
            OverlayCommands(*session, focus), focus, preferences);
        view->resize(620, 640);
        // The view takes the fixture's time, not the clock's, so headings such as Yesterday do not
        // depend on the day the tests run.
        view->setNow(now);
    }

    // The turns run mine, theirs, mine, theirs, theirs. The last two updates form the current
    // turn, and the later one is folded away, which gives the text 1 update and hides Chased the
    // caterer. Other tests count on both the texts and this folding.
    const WorkThread waiting = workThread(
        fixedID(1), u"Plan the offsite"_s,
        {update(fixedID(11), berlin(2026, 3, 6, 9), u"Asked for **quotes**"_s, ThreadTurn::mine),
         update(fixedID(12), berlin(2026, 3, 9, 16, 30), u"Sent the shortlist to the team"_s,
                ThreadTurn::theirs, QList<ThreadReference>{}),
         update(fixedID(13), berlin(2026, 3, 10, 9, 15), u"Booked the venue"_s, ThreadTurn::mine),
         update(fixedID(14), berlin(2026, 3, 10, 11), u"Waiting on the caterer"_s, ThreadTurn::theirs),
         update(fixedID(15), berlin(2026, 3, 10, 11, 30), u"Chased the caterer"_s, ThreadTurn::theirs)});
    const WorkThread resolved = workThread(fixedID(2), u"Renew the lease"_s,
                                           {update(fixedID(21), berlin(2026, 3, 9, 10), u"Signed"_s),
                                            resolution(fixedID(22), berlin(2026, 3, 10, 8))});

    // The order of these members matters: they are destroyed in reverse, so the view goes before
    // the scene and the focus it was given.
    OverlayFocus focus;
    std::unique_ptr<OverlayScene> scene;
    std::unique_ptr<ThreadDetailView> view;
};

// What the pane shows of each screen: the texts in sight, those it must not show, and whether the composer
// is reopening the thread.
TEST_F(ThreadDetailViewTest, EachScreenShowsItsOwnParts) {
    const struct {
        const char* name;
        // The callback captures the fixture and not the session or the view, because startWith()
        // replaces the view for each case after this table is built.
        std::function<void()> arrange;
        QStringList shown;
        QStringList hidden;
        bool reopening;
    } cases[] = {
        {"a new thread, with plain turns",
         [this] { session->navigationFlows().createThread(); },
         {u"New Thread"_s, u"My turn"_s, u"Waiting"_s},
         {u"This thread is resolved."_s, u"Delete…"_s},
         false},
        // The folded update of the current turn belongs to the composer, not the timeline.
        {"an open thread, with the badge, the choices and the earlier turns",
         [this] { session->navigationFlows().openThread(waiting.id); },
         {u"Keep waiting"_s, u"Take over"_s, u"Waiting"_s, u"Booked the venue"_s, u"Yesterday"_s,
          u"1 update"_s},
         {u"Chased the caterer"_s, u"This thread is resolved."_s},
         false},
        {"a resolved thread, offering reopening and deletion",
         [this] { session->navigationFlows().openThread(resolved.id); },
         {u"This thread is resolved."_s, u"Reopen with a status"_s, u"Delete…"_s},
         {u"Keep my turn"_s},
         false},
        {"a resolved thread being reopened",
         [this] {
             session->navigationFlows().openThread(resolved.id);
             buttonNamed(*view, u"Reopen with a status"_s)->click();
         },
         {u"Keep my turn"_s},
         {u"This thread is resolved."_s, u"Delete…"_s},
         true},
        {"a deleted thread, offering no reopening",
         [this] {
             session->navigationFlows().openThread(resolved.id);
             // The thread is deleted while its pane is open, so the pane has to notice the loss by
             // itself.
             deleteFromStore(resolved.id);
         },
         {u"This thread no longer exists."_s},
         {u"This thread is resolved."_s, u"Reopen with a status"_s},
         false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case starts over with both threads, so none inherits the screen or the reopening
        // state of the one before.
        startWith({waiting, resolved});
        testCase.arrange();
        for (const QString& text : testCase.shown) {
            EXPECT_TRUE(showsText(*view, text)) << text.toStdString();
        }
        for (const QString& text : testCase.hidden) {
            EXPECT_FALSE(showsText(*view, text)) << text.toStdString();
        }
        EXPECT_EQ(session->composer().reopening(), testCase.reopening);
    }
}

TEST_F(ThreadDetailViewTest, TakingOverShowsTheTurnsUpdatesInTheComposer) {
    startWith({waiting});
    session->navigationFlows().openThread(waiting.id);
    buttonNamed(*view, u"Take over"_s)->click();
    EXPECT_EQ(session->composer().turn(), ThreadTurn::mine);
    // This text is hidden when the thread is merely opened, so seeing it now means that the
    // composer lists the updates.
    EXPECT_TRUE(showsText(*view, u"Chased the caterer"_s));
}

// Choosing the other turn slides the highlight to it on a spring: a quarter of the way in it stands between
// the two options, in a blend of their colours. Under Reduce Motion it is behind the new option at once.
TEST_F(ThreadDetailViewTest, TheResponsibilityHighlightSlidesToTheChosenTurnUnlessMotionIsReduced) {
    QDir().mkpath(u"screenshots"_s);
    // The appearance matters only for the pictures, and none is taken under Reduce Motion, so that
    // mode has a single round.
    for (const auto& [reduced, dark] :
         {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}}) {
        reduceMotion::setOn(reduced);
        // The setting is shared by the whole process. The guard puts it back at the end of each
        // round, also when an ASSERT returns early, so that later tests still run with motion.
        const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
        startWith({waiting});
        session->navigationFlows().openThread(waiting.id);
        view->setPalette(appearance(dark));
        // The pane leaves its background to the surface behind it. Grabbed on its own, it has to
        // fill that background with the palette's window colour.
        view->setAutoFillBackground(true);
        // The geometry compared below is only settled once the view has been shown and its layouts
        // have run.
        view->show();
        QCoreApplication::processEvents();
        auto* selector = view->findChild<ResponsibilitySelector*>();
        ASSERT_TRUE(selector);
        const StatusComposerOption* keep = nullptr;
        const StatusComposerOption* takeOver = nullptr;
        // The option that is not Keep waiting is taken to be Take over. If either is missing, its
        // pointer stays null and the ASSERT below stops the test.
        for (const StatusComposerOption* option : selector->findChildren<StatusComposerOption*>()) {
            (option->text() == u"Keep waiting"_s ? keep : takeOver) = option;
        }
        ASSERT_TRUE(keep && takeOver);
        EXPECT_EQ(selector->highlight(), QRectF(keep->geometry()));

        buttonNamed(*view, u"Take over"_s)->click();
        QCoreApplication::processEvents();
        // The checks for a place in between, further down, assume that the highlight moves to the
        // right.
        ASSERT_LT(keep->x(), takeOver->x());
        auto* motion = selector->findChild<QVariantAnimation*>();
        ASSERT_TRUE(motion);
        // The animation object is expected in both modes. Under Reduce Motion it must stand still
        // with the highlight already behind the new option.
        if (reduced) {
            EXPECT_EQ(motion->state(), QAbstractAnimation::Stopped);
            EXPECT_EQ(selector->highlight(), QRectF(takeOver->geometry()));
            continue;
        }
        ASSERT_EQ(motion->state(), QAbstractAnimation::Running);
        EXPECT_NEAR(motion->duration(), 353, 1) << "a spring of 0.24 s";
        // Paused and set by hand, the animation stands at a known time however slow the machine
        // is: an eighth of 353 ms, in whole numbers 44 ms.
        motion->pause();
        motion->setCurrentTime(motion->duration() / 8);
        const QRectF midway = selector->highlight();
        EXPECT_GT(midway.x(), keep->x());
        EXPECT_LT(midway.x(), takeOver->x());
        EXPECT_TRUE(view->grab().save(
            u"screenshots/thread-responsibility-sliding-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s)));
        motion->resume();
        // Once resumed, the slide must end exactly on the option's frame, since the comparison
        // allows no tolerance.
        EXPECT_TRUE(
            testing::eventually([&] { return selector->highlight() == QRectF(takeOver->geometry()); }));
    }
}

// Expanding the current turn's updates grows the timeline on a spring, and taking the turn over opens the
// composer's list of those updates (while the timeline folds them away again): part of the way in, each is
// between the height it had and the one it goes to. Under Reduce Motion both change at once.
TEST_F(ThreadDetailViewTest, ThePaneOpensAndFoldsTheTurnsUpdatesOnASpringUnlessMotionIsReduced) {
    QDir().mkpath(u"screenshots"_s);
    for (const auto& [reduced, dark] :
         {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}}) {
        reduceMotion::setOn(reduced);
        const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
        startWith({waiting});
        session->navigationFlows().openThread(waiting.id);
        view->setPalette(appearance(dark));
        view->setAutoFillBackground(true);
        view->show();
        QCoreApplication::processEvents();
        auto* timeline = view->findChild<ThreadTimelineView*>();
        auto* updatesMotion = view->findChild<StatusComposer*>()->findChild<HeightMotion*>();
        ASSERT_TRUE(timeline && updatesMotion);
        // The composer's list of updates is reached through its HeightMotion, whose parent is the
        // widget that it moves.
        auto* updates = qobject_cast<QWidget*>(updatesMotion->parent());
        const QString suffix = dark ? u"dark"_s : u"light"_s;

        // Steps each change a part of the way and checks the height there; the pane is drawn part of the way.
        const auto midway = [&](QWidget& block, int from, const QString& picture) {
            // An ASSERT in here leaves only this lambda, and the test carries on with the checks
            // that follow the call.
            auto* motion = block.findChild<QVariantAnimation*>();
            ASSERT_TRUE(motion);
            if (reduced) {
                EXPECT_EQ(motion->state(), QAbstractAnimation::Stopped);
                EXPECT_TRUE(testing::eventually([&] { return block.height() == block.sizeHint().height(); }));
                return;
            }
            ASSERT_EQ(motion->state(), QAbstractAnimation::Running);
            EXPECT_NEAR(motion->duration(), 353, 1) << "a spring of 0.24 s";
            motion->pause();
            // A quarter of 353 ms, in whole numbers 88 ms.
            motion->setCurrentTime(motion->duration() / 4);
            QCoreApplication::processEvents();
            // The size hint is already the final height while the block is still moving, which
            // gives the second bound. Taking the smaller and the larger of the two lets the same
            // check serve a block that grows and one that shrinks.
            const int to = block.sizeHint().height();
            EXPECT_GT(block.height(), std::min(from, to));
            EXPECT_LT(block.height(), std::max(from, to));
            EXPECT_TRUE(view->grab().save(u"screenshots/thread-%1-%2.png"_s.arg(picture, suffix)));
            motion->resume();
            EXPECT_TRUE(testing::eventually([&] { return block.height() == block.sizeHint().height(); }));
        };

        // Has to be read before the change, because it is the starting height that midway()
        // compares with.
        const int folded = timeline->height();
        session->history().setUpdatesExpanded(true);
        QCoreApplication::processEvents();
        midway(*timeline, folded, u"updates-expanding"_s);
        EXPECT_GT(timeline->height(), folded);

        // The list must still be hidden here, which is what makes 0 the right starting height for
        // it below.
        ASSERT_FALSE(updates->isVisible());
        buttonNamed(*view, u"Take over"_s)->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(session->history().updatesExpanded());
        midway(*updates, 0, u"turn-updates-opening"_s);
        EXPECT_TRUE(showsText(*view, u"Chased the caterer"_s));
    }
}

TEST_F(ThreadDetailViewTest, UntitledThreadShowsItsFirstStatusUntilTheTitleIsFocused) {
    const WorkThread untitled = workThread(
        fixedID(3), QString(), {update(fixedID(31), berlin(2026, 3, 10, 9), u"Call the **bank**"_s)});
    startWith({untitled});
    session->navigationFlows().openThread(untitled.id);
    auto* title = view->findChild<OverlayTextField*>();
    ASSERT_NE(title, nullptr);
    // The timeline shows the status too; the title label is the second.
    const auto shownTimes = [this] { return visibleTexts(*view).count(u"Call the bank"_s); };
    // One from the timeline and one from the label that stands in for the missing title.
    EXPECT_EQ(shownTimes(), 2);

    // Reports the title as focused without a real focus event, which a view that is not shown
    // could not receive.
    focus.noteFocused(OverlayField::title);
    EXPECT_EQ(shownTimes(), 1);
    // The placeholder is plain text and keeps the asterisks. visibleTexts() does not read
    // placeholders, so the count above stays at 1.
    EXPECT_EQ(title->placeholderText(), u"Call the **bank**");

    // A title of blanks is still a title being written.
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"  "_s));
    // With the focus moved on to the status, only the two blanks still keep the label away.
    // Emptying the title brings it back.
    focus.noteFocused(OverlayField::status);
    EXPECT_EQ(shownTimes(), 1);
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(QString()));
    EXPECT_EQ(shownTimes(), 2);
}

TEST_F(ThreadDetailViewTest, DeleteOnlyAsks) {
    startWith({resolved});
    session->navigationFlows().openThread(resolved.id);
    buttonNamed(*view, u"Delete…"_s)->click();
    EXPECT_EQ(session->confirmation(), OverlayConfirmation::deleteThread);
    // The click leaves the session with an open question, and the store must still hold the
    // thread.
    EXPECT_TRUE(store->thread(resolved.id).has_value());
}

TEST_F(ThreadDetailViewTest, ANarrowPaneStacksThePlacesCountAndTheAgeUnderTheDateChips) {
    WorkThread dated = waiting;
    // Both dates lie after the fixture's time, so both chips are shown and take up width.
    dated.reminder = ThreadReminder::day(2026, 3, 12);
    dated.snoozedUntil = berlin(2026, 3, 11, 9);
    startWith({dated});
    session->navigationFlows().openThread(dated.id);
    view->show();
    const struct {
        int width;
        bool stacked;
    } cases[] = {{900, false}, {420, true}};
    for (const auto& test : cases) {
        view->resize(test.width, 640);
        QCoreApplication::processEvents();
        const auto* reminder = buttonNamed(*view, u"Reminder"_s);
        const auto* snooze = buttonNamed(*view, u"Snoozed until"_s);
        const auto* places = view->findChild<ThreadDetailControlsChip*>(u"placesChip"_s);
        const auto* age = view->findChild<QLabel*>(u"ageText"_s);
        ASSERT_TRUE(reminder && snooze && places && age);
        // Gives every widget's frame in the viewport's coordinates, because positions relative to
        // different parents could not be compared.
        const auto frame = [&](const QWidget* widget) {
            return QRect(widget->mapTo(view->viewport(), QPoint()), widget->size());
        };
        // The Places chip's body, without the room it bounces into.
        const QRect placesBody = frame(places).marginsRemoved(places->room());
        EXPECT_EQ(placesBody.top() > frame(reminder).bottom(), test.stacked) << test.width;
        EXPECT_EQ(frame(age).center().y() > frame(snooze).bottom(), test.stacked) << test.width;
        // Stacked, the chip starts at the left edge of the date chips. Side by side, it follows
        // the snooze chip: QRect::right() is the last column inside the rectangle, so adding 9
        // leaves a gap of 8 pixels.
        EXPECT_EQ(placesBody.left(), test.stacked ? frame(reminder).left() : frame(snooze).right() + 9)
            << test.width;
        // Nothing is cut off at the trailing edge.
        for (const QWidget* control : std::initializer_list<const QWidget*>{reminder, snooze, places, age}) {
            EXPECT_LE(frame(control).right(), view->viewport()->width()) << test.width;
            // A control squeezed below its size hint would lose some of its content while still
            // ending inside the pane, which the check of the right edge cannot notice.
            EXPECT_GE(control->width(), control->sizeHint().width()) << test.width;
        }
    }
}

// A pictograph in the label would lean on a font the desktop may not have; the chips draw their images.
TEST_F(ThreadDetailViewTest, DateChipsReadTheirLabelAloneAndDrawTheirImageInTheirColour) {
    WorkThread dated = waiting;
    dated.reminder = ThreadReminder::day(2026, 3, 10);
    dated.snoozedUntil = berlin(2026, 3, 11, 9);
    startWith({dated});
    session->navigationFlows().openThread(dated.id);
    view->resize(700, 540);
    view->show();
    QCoreApplication::processEvents();
    const QStringList labels = {u"Reminder"_s, u"Snoozed until"_s};
    for (const QString& label : labels) {
        auto* chip = qobject_cast<ThreadDetailControlsChip*>(buttonNamed(*view, label));
        ASSERT_NE(chip, nullptr) << label.toStdString();
        // The label must come first, so a pictograph in front of it would fail here.
        EXPECT_TRUE(chip->text().startsWith(label)) << chip->text().toStdString();
        // A strong red that is easy to count in the picture, set on the chip itself so that the
        // check does not depend on the palette.
        chip->setColor(QColor(255, 0, 0));
        const QImage image = chip->grab().toImage();
        // The image sits before the text, in the leading quarter of the chip's body.
        const QRect body = QRect(QPoint(), chip->size()).marginsRemoved(chip->room());
        int tinted = 0;
        for (int y = body.top(); y <= body.bottom(); ++y) {
            for (int x = body.left(); x < body.left() + body.width() / 4; ++x) {
                // The grabbed image is in device pixels while x and y are in the chip's own units,
                // so both are scaled. At a device pixel ratio of 2, x = 10 reads column 20.
                const QColor pixel =
                    image.pixelColor(x * image.width() / chip->width(), y * image.height() / chip->height());
                // Adds 1 for a red pixel and 0 for any other. The thresholds leave room for edges
                // softened by antialiasing.
                tinted += pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
            }
        }
        EXPECT_GT(tinted, 8) << label.toStdString();
    }
}

// The chips follow the thread's values on every render of the shown pane, the same minute or the next.
TEST_F(ThreadDetailViewTest, TheDateChipsFollowTheThreadOnEveryRender) {
    WorkThread dated = waiting;
    dated.reminder = ThreadReminder::day(2026, 3, 12);
    dated.snoozedUntil = berlin(2026, 3, 11, 9);
    startWith({dated});
    // The pane is shown before the thread is opened, so the chips have to appear in a pane that is
    // already on screen.
    view->show();
    session->navigationFlows().openThread(dated.id);
    const auto chipsShown = [this] {
        QCoreApplication::processEvents();
        return std::pair(buttonNamed(*view, u"Reminder"_s) != nullptr,
                         buttonNamed(*view, u"Snoozed until"_s) != nullptr);
    };
    // The repeated now covers a render in which the time has not changed, which must not drop the
    // chips.
    for (const Date moment : {now, now, now.addingSeconds(60)}) {
        view->setNow(moment);
        EXPECT_EQ(chipsShown(), std::pair(true, true)) << moment.secondsSinceReferenceDate();
    }
    // Clearing the reminder must take away its own chip and leave the snooze alone.
    ASSERT_TRUE(session->composerFlows().setReminder(std::nullopt));
    EXPECT_EQ(chipsShown(), std::pair(false, true));
    ASSERT_TRUE(session->composerFlows().setReminder(ThreadReminder::day(2026, 3, 13)));
    EXPECT_EQ(chipsShown(), std::pair(true, true));
    // An hour after the snooze ends at 9 on 11 March, and still before the reminder of 13 March,
    // so only the snooze chip goes.
    view->setNow(berlin(2026, 3, 11, 10));
    EXPECT_EQ(chipsShown(), std::pair(true, false)) << "the snooze has ended";
}

// Away from the keyboard the title shows how it begins, whatever its end.
TEST_F(ThreadDetailViewTest, ALongTitleShowsItsBeginning) {
    // 600 times the 8 characters of the repeated word make 4800, so the two titles differ only far
    // beyond the field's right edge.
    const QString beginning = u"Quarterly planning with "_s + QString(u"finance "_s).repeated(600);
    const auto titlePicture = [&](const QString& ending) {
        WorkThread titled = waiting;
        titled.title = beginning + ending;
        view.reset();
        startWith({titled});
        view->show();
        session->navigationFlows().openThread(titled.id);
        // The keyboard has to be elsewhere: a focused text field scrolls to keep its cursor in
        // sight and could show the end.
        focus.setField(OverlayField::status);
        QCoreApplication::processEvents();
        auto* title = view->findChild<OverlayTextField*>();
        EXPECT_FALSE(title->hasFocus());
        return title->grab().toImage();
    };
    // Equal pictures mean that neither shows any of its ending. Each comes from a view of its own,
    // so no scroll position is carried over.
    EXPECT_EQ(titlePicture(u"and the board"_s), titlePicture(u"then nothing at all"_s));
}

TEST_F(ThreadDetailViewTest, ALongThreadScrollsWithTheListsSlimThumb) {
    WorkThread talkative = waiting;
    // The turns alternate, so no two neighbours among these forty share a turn. The remainder
    // keeps the minutes between 31 and 50 and within the hour, which means that each minute occurs
    // twice.
    for (int index = 0; index < 40; ++index) {
        talkative.timeline.append(update(QUuid::createUuid(), berlin(2026, 3, 10, 11, 31 + index % 20),
                                         u"Update %1"_s.arg(index),
                                         index % 2 ? ThreadTurn::mine : ThreadTurn::theirs));
    }
    startWith({talkative});
    view->show();
    session->navigationFlows().openThread(talkative.id);
    const QScrollBar* bar = view->verticalScrollBar();
    // The timeline's rows come in on the next turn, and the pane lays them out on the one after.
    ASSERT_TRUE(testing::eventually([bar] { return bar->isVisible(); }));
    // The desktop's classic bar, with its arrow buttons, is at least 14 wide in every style.
    EXPECT_LE(bar->width(), 10);
}

TEST_F(ThreadDetailViewTest, EveryPasteOfPlacesBouncesThePlacesCountWhichStillCountsTheSavedOnes) {
    startWith({waiting});
    session->navigationFlows().openThread(waiting.id);
    view->show();
    const auto* places = view->findChild<ThreadDetailControlsChip*>(u"placesChip"_s);
    ASSERT_NE(places, nullptr);
    const auto scale = [&] { return places->scale(); };
    // The second text is no link, so a paste of plain words must bounce the chip as well.
    for (const QString& pasted : {u"https://example.com/venue"_s, u"Meeting notes"_s}) {
        ASSERT_TRUE(session->placesFlows().pastePlaces(pasted, PlacesFlows::TicketTitle::prefill, now));
        // Grown at all, not the peak: a busy machine may draw no frame near the peak.
        EXPECT_TRUE(QTest::qWaitFor([&] { return scale() > 1.0; }, 2000)) << pasted.toStdString();
        // Waiting for the chip to come to rest lets the next paste prove a bounce of its own;
        // otherwise the end of this one could pass for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(scale(), 1.0); }, 2000))
            << pasted.toStdString();
        // Reads the last character of the chip's text, which is the whole count as long as it has
        // one digit.
        EXPECT_EQ(places->text().right(1), u"0") << "the draft's Places are not saved yet";
    }
}

// The overlay's surface under the pane, in a colour no palette holds.
class Surface final : public QWidget {
public:
    static constexpr QColor color{255, 0, 255};

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color); }
};

TEST_F(ThreadDetailViewTest, TheOverlaysSurfaceShowsAroundAndBelowTheContent) {
    startWith({waiting});
    Surface surface;
    surface.resize(view->size());
    // As a child, the view is painted into the surface's picture, and the surface's colour shows
    // wherever the view paints nothing. It is taken in before the surface is shown, so that both
    // appear together.
    view->setParent(&surface);
    surface.show();
    for (const bool creating : {true, false}) {
        if (creating) {
            session->navigationFlows().createThread();
        } else {
            session->navigationFlows().openThread(waiting.id);
        }
        QCoreApplication::processEvents();
        const QImage picture = surface.grab().toImage();
        EXPECT_EQ(picture.pixelColor(4, 4), Surface::color) << "the margin, new thread " << creating;
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() - 4), Surface::color)
            << "below the content, new thread " << creating;
    }
    // The view has to leave the surface before the surface goes out of scope. A QWidget deletes
    // its children, and the fixture's unique_ptr would then delete the view a second time.
    view->setParent(nullptr);
}

TEST_F(ThreadDetailViewTest, DrawsItsScreensInTheLightAndTheDarkAppearance) {
    // One view serves all six pictures and is never shown, since grab() also renders a hidden
    // widget.
    startWith({waiting, resolved});
    QDir().mkpath(u"screenshots"_s);
    const QList<std::pair<QString, std::function<void()>>> screens{
        {u"new"_s, [this] { session->navigationFlows().createThread(); }},
        {u"open"_s, [this] { session->navigationFlows().openThread(waiting.id); }},
        {u"resolved"_s, [this] { session->navigationFlows().openThread(resolved.id); }},
    };
    for (const auto& [name, show] : screens) {
        // This is the callback from the list, which moves the session to the next screen, and not
        // the widget's show().
        show();
        for (const bool dark : {false, true}) {
            // Set before each picture, because the view still has the dark palette from the screen
            // before.
            view->setPalette(appearance(dark));
            view->setAutoFillBackground(true);
            // The pane draws what it shows once it has refreshed for the screen and the appearance.
            QCoreApplication::processEvents();
            const QString path = u"screenshots/thread-%1-%2.png"_s.arg(name, dark ? u"dark"_s : u"light"_s);
            EXPECT_TRUE(view->grab().save(path)) << path.toStdString();
        }
    }
}

} // namespace
} // namespace vorla
