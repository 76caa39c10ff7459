/*
 * Shows a thread's reminder, snooze, Places count and age, and positions them by hand in one row
 * or two. present() updates the chips and labels first and then calls layOut(), because the
 * positions depend on the new texts. The size hints, heightForWidth() and layOut() share the same
 * measurements and the same one-row test, so the height asked for matches the rows that are
 * placed. Clicks and menu choices go out through the commands; the row changes when present() is
 * called again.
 */
#include "Features/Overlay/Views/Thread/ThreadDetailControls.h"

#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/DateEditor/DateEditorCommands.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/Places/PlaceCommands.h"
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"
#include "Features/Overlay/Views/Thread/ThreadDetailControlsChip.h"
#include "Features/Overlay/Views/Thread/ThreadDetailControlsPulse.h"
#include "Features/Settings/AppPreferences.h"
#include "Foundation/KeyGlyphs.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <algorithm>

namespace vorla {

namespace {

constexpr int rowSpacing = 8;
constexpr int stackSpacing = 6;

// A chip's size hint includes its bounce room. Taking that off gives the visible body, which is
// what gets aligned with its neighbours.
QSize bodySize(const ThreadDetailControlsChip& chip) {
    return chip.sizeHint().shrunkBy(chip.room());
}

} // namespace

ThreadDetailControls::ThreadDetailControls(const OverlayScene& scene, const PlacesEditor& places,
                                           const OverlayCommands& commands, AppPreferences& preferences,
                                           QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_commands(commands)
    , m_preferences(preferences)
    , m_dates(new QWidget(this))
    , m_datesLayout(new QHBoxLayout(m_dates))
    , m_reminder(makeDateChip({.glyph = ListGlyph::Symbol::calendar,
                               .name = QStringLiteral("reminderChip"),
                               .accessibleName = QStringLiteral("Edit reminder"),
                               .help = keyGlyphs::linuxText(u"Edit reminder (⌘R)"),
                               .open = [this] { m_commands.dateEditor().showReminder(); },
                               .removal = QStringLiteral("Remove reminder"),
                               // A refusal says why on the error line, and the chip stays.
                               .remove = [this] { m_commands.thread().removeReminder(); }}))
    , m_snooze(makeDateChip({.glyph = ListGlyph::Symbol::snoozed,
                             .name = QStringLiteral("snoozeChip"),
                             .accessibleName = QStringLiteral("Edit snooze"),
                             .help = keyGlyphs::linuxText(u"Edit snooze (⌘S)"),
                             .open = [this] { m_commands.dateEditor().showSnooze(); },
                             .removal = QStringLiteral("Remove snooze"),
                             // The moment of the click, not the minute the header was drawn for. A refusal
                             // says why on the error line, and the chip stays.
                             .remove = [this] { m_commands.thread().removeSnooze(); }}))
    , m_places(new ThreadDetailControlsChip(ImageResource::vorlaReference(), QString(), this))
    , m_pulse(new ThreadDetailControlsPulse(*m_places))
    , m_age(new QLabel(this)) {
    setSizePolicy([] {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // A narrower width can need a second row, so the height has to be asked for per width.
        policy.setHeightForWidth(true);
        return policy;
    }());
    m_datesLayout->setContentsMargins({});
    m_datesLayout->setSpacing(rowSpacing);

    m_places->setObjectName(QStringLiteral("placesChip"));
    m_places->setAccessibleName(QStringLiteral("Places"));
    connect(m_places, &QAbstractButton::clicked, this, [this] { m_commands.places().showPlaces(); });
    connect(&places, &PlacesEditor::pasted, m_pulse, &ThreadDetailControlsPulse::restart);

    m_age->setObjectName(QStringLiteral("ageText"));
    m_age->setTextFormat(Qt::PlainText);
    m_age->setFont(VorlaFont::system(12));
}

void ThreadDetailControls::present(const WorkThread& thread, Date now) {
    // Kept before anything is drawn, so that a palette change can repeat this call with the same
    // thread and moment.
    m_shown = std::pair(thread, now);
    showReminder(thread, now);
    showSnooze(thread, now);
    // isHidden() tells whether a chip was hidden explicitly. isVisible() would also be false while
    // the window itself is not on screen, and the dates would then vanish from the layout.
    m_dates->setHidden(m_reminder->isHidden() && m_snooze->isHidden());
    showPlaces(thread);
    showAge(thread, now);
    updateGeometry();
    // New texts can move the children while this widget keeps its size, in which case no resize
    // event would place them.
    layOut();
}

// The natural size is the one-row size, whatever the present width. With dates of 120 x 20 and
// metadata of 90 x 18 it is 120 + 8 + 90 = 218 wide and 20 high, plus the bounce room above and
// below.
QSize ThreadDetailControls::sizeHint() const {
    const QSize metadata = metadataSize();
    if (m_dates->isHidden()) {
        return metadata.grownBy(pulseRoom());
    }
    const QSize dates = m_dates->sizeHint();
    return QSize(dates.width() + rowSpacing + metadata.width(), std::max(dates.height(), metadata.height()))
        .grownBy(pulseRoom());
}

// The narrowest width is that of the wider row when stacked. For dates of 120 and metadata of 90
// it is 120, less than the 218 one row needs, so the height is that of two rows.
QSize ThreadDetailControls::minimumSizeHint() const {
    const int width = std::max(m_dates->isHidden() ? 0 : m_dates->sizeHint().width(), metadataSize().width());
    return {width, heightForWidth(width)};
}

int ThreadDetailControls::heightForWidth(int width) const {
    if (fitsOneRow(width)) {
        return sizeHint().height();
    }
    const QMargins room = pulseRoom();
    // Must add up to what layOut() places when stacked: for rows 20 and 18 high, 20 + 6 + 18 = 44
    // plus the bounce room.
    return m_dates->sizeHint().height() + stackSpacing + metadataSize().height() + room.top() + room.bottom();
}

void ThreadDetailControls::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_shown) {
        // The binding copies the pair, so present() can assign m_shown without its arguments
        // referring into it. The colours depend on the palette and are worked out again there.
        const auto [thread, now] = *m_shown;
        present(thread, now);
    }
}

void ThreadDetailControls::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

// The Places count and the age, side by side.
QSize ThreadDetailControls::metadataSize() const {
    // Measured without the bounce room; callers add the vertical part once for the whole row
    // through pulseRoom().
    const QSize places = bodySize(*m_places);
    const QSize age = m_age->sizeHint();
    return {places.width() + rowSpacing + age.width(), std::max(places.height(), age.height())};
}

// Above and below the row, for the Places count to bounce into.
QMargins ThreadDetailControls::pulseRoom() const {
    // The sides are zero, so the room never affects whether the row fits. Sideways the Places
    // chip's widget reaches over the spacing next to its body.
    return {0, m_places->room().top(), 0, m_places->room().bottom()};
}

bool ThreadDetailControls::fitsOneRow(int width) const {
    // With no dates there is nothing to stack, so one row is used however narrow the width.
    // Otherwise a width equal to the natural one still fits.
    return m_dates->isHidden() || sizeHint().width() <= width;
}

// Side by side when both fit, else the Places count and the age under the chips; each row keeps its
// natural size and starts at the leading edge.
void ThreadDetailControls::layOut() {
    const QRect area = rect().marginsRemoved(pulseRoom());
    const QSize dates = m_dates->isHidden() ? QSize() : m_dates->sizeHint();
    const QSize metadata = metadataSize();
    QPoint origin = area.topLeft();
    // The height of the row that holds the metadata; it grows below if taller dates share that
    // row.
    int rowHeight = metadata.height();
    if (m_dates->isHidden()) {
        // Nothing before the metadata.
    } else if (fitsOneRow(width())) {
        rowHeight = std::max(dates.height(), metadata.height());
        // The lower of the two is centred in the row: metadata 18 high beside dates 20 high starts
        // 1 point further down.
        m_dates->setGeometry(
            QRect(QPoint(area.left(), area.top() + (rowHeight - dates.height()) / 2), dates));
        origin.rx() += dates.width() + rowSpacing;
    } else {
        m_dates->setGeometry(QRect(area.topLeft(), dates));
        // Stacked, the metadata keeps the leading edge and its own row height, and moves down past
        // the dates.
        origin.ry() += dates.height() + stackSpacing;
    }
    const QSize places = bodySize(*m_places);
    const QRect body(QPoint(origin.x(), origin.y() + (rowHeight - places.height()) / 2), places);
    // The body is placed first and the room added around it afterwards, so the visible chip lines
    // up with the age text whatever the size of the room.
    m_places->setGeometry(body.marginsAdded(m_places->room()));
    const QSize age = m_age->sizeHint();
    // QRect::right() is the last column inside the rectangle, so + 1 gives the edge where the
    // spacing starts. A body from 0 with a width of 40 has right() 39, and the age starts at 48.
    m_age->setGeometry(
        QRect(QPoint(body.right() + 1 + rowSpacing, origin.y() + (rowHeight - age.height()) / 2), age));
}

// Runs in the constructor's initializer list and uses m_dates and m_datesLayout, so both must stay
// declared before the chips. A chip starts hidden, and the box layout gives a hidden chip no
// space; present() decides when it shows.
ThreadDetailControlsChip* ThreadDetailControls::makeDateChip(DateChip look) {
    auto* chip = new ThreadDetailControlsChip(look.glyph, QString(), m_dates);
    chip->setObjectName(look.name);
    chip->setAccessibleName(look.accessibleName);
    chip->setToolTip(look.help);
    chip->hide();
    connect(chip, &QAbstractButton::clicked, this, std::move(look.open));
    // The removal runs once its menu has closed: it may take the chip's pane away, which must not happen
    // while the menu's own event loop still runs inside the chip.
    chip->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chip, &QWidget::customContextMenuRequested, this,
            [chip, removal = look.removal, remove = std::move(look.remove)](const QPoint& position) {
                QMenu menu;
                const QAction* chosen = menu.addAction(removal);
                // exec() returns null when the menu is dismissed, which never equals the added
                // action, so nothing is removed then.
                if (menu.exec(chip->mapToGlobal(position)) == chosen) {
                    remove();
                }
            });
    m_datesLayout->addWidget(chip);
    return chip;
}

// A resolved thread's stored reminder is not shown.
void ThreadDetailControls::showReminder(const WorkThread& thread, Date now) {
    const std::optional<ThreadReminder>& reminder = thread.reminder;
    m_reminder->setVisible(!thread.isResolved() && reminder);
    // Also keeps the code below from reading an empty reminder.
    if (m_reminder->isHidden()) {
        return;
    }
    const Calendar calendar = m_scene.clock().calendar();
    const QString label = reminder->label(now, calendar);
    m_reminder->setText(label);
    m_reminder->setAccessibleDescription(label);
    m_reminder->setColor(ThreadDetailControlsStyle::reminderColor(*reminder, now, calendar, palette()));
}

// Shown while the snooze lies after `now`.
void ThreadDetailControls::showSnooze(const WorkThread& thread, Date now) {
    // An empty label hides the chip, for a resolved thread as well as for one whose snooze has
    // nothing to show. No colour is set here, so the chip keeps its default.
    const std::optional<QString> label =
        thread.isResolved() ? std::nullopt : thread.snoozeLabel(now, m_scene.clock().calendar());
    m_snooze->setVisible(label.has_value());
    if (label) {
        m_snooze->setText(*label);
        m_snooze->setAccessibleDescription(*label);
    }
}

void ThreadDetailControls::showPlaces(const WorkThread& thread) {
    const QString count = QString::number(thread.references.size());
    m_places->setText(count);
    // Comes after setText(), since the room follows from the body's width with the new count.
    // bodySize() takes off whatever room was set before, so repeated calls do not make the chip
    // grow.
    m_places->setRoom(ThreadDetailControlsPulse::room(bodySize(*m_places)));
    m_places->setAccessibleDescription(count);
    m_places->setToolTip(QStringLiteral("Open places (%1)").arg(count));
}

void ThreadDetailControls::showAge(const WorkThread& thread, Date now) {
    const Calendar calendar = m_scene.clock().calendar();
    m_age->setText(ThreadDetailControlsStyle::ageText(thread, now, calendar));
    // The aging limits are read on each call, so a changed preference takes effect at the next
    // present().
    ThreadDetailControlsStyle::setTextColor(
        *m_age, ThreadDetailControlsStyle::ageColor(thread, now, calendar, m_preferences.aging(), palette()));
    m_age->setToolTip(ThreadDetailControlsStyle::fullDateTime(thread.lastTouched(), calendar));
}

} // namespace vorla
