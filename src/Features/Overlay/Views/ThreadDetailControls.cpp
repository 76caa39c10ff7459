/*
 * Lays out the line of reminder, snooze, Places and age by hand, in one row or two depending on
 * the width. present() is the entry point: it rebuilds the date chips, updates the lasting Places
 * chip and age label, then places everything through layOut(). The size methods and layOut() share
 * metadataSize(), pulseRoom() and fitsOneRow(), so the height asked for matches the arrangement
 * made. Clicks and menu actions go to the session, directly or through OverlayCommands.
 */
#include "Features/Overlay/Views/ThreadDetailControls.h"

#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Views/ThreadDetailControlsChip.h"
#include "Features/Overlay/Views/ThreadDetailControlsPulse.h"
#include "Features/Overlay/Views/ThreadDetailControlsStyle.h"
#include "Features/Settings/AppPreferences.h"
#include "Foundation/KeyGlyphs.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace vorla {

namespace {

constexpr int rowSpacing = 8;
constexpr int stackSpacing = 6;

// The chip without the empty margin it keeps for its bounce. Spacing and alignment are worked out
// from this body, so a larger margin does not push the neighbours away.
QSize bodySize(const ThreadDetailControlsChip& chip) {
    return chip.sizeHint().shrunkBy(chip.room());
}

} // namespace

ThreadDetailControls::ThreadDetailControls(OverlaySession& session, AppPreferences& preferences,
                                           OverlayFocus& focus, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_preferences(preferences)
    , m_focus(focus)
    , m_dates(new QWidget(this))
    , m_datesLayout(new QHBoxLayout(m_dates))
    , m_places(new ThreadDetailControlsChip(ImageResource::vorlaReference(), QString(), this))
    , m_pulse(new ThreadDetailControlsPulse(*m_places))
    , m_age(new QLabel(this)) {
    // The height depends on the width because the row can break in two, and a parent layout asks
    // heightForWidth() only if the policy says so.
    setSizePolicy([] {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        return policy;
    }());
    m_datesLayout->setContentsMargins({});
    m_datesLayout->setSpacing(rowSpacing);

    m_places->setObjectName(QStringLiteral("placesChip"));
    m_places->setAccessibleName(QStringLiteral("Places"));
    // The session and the focus are captured through this object's references, so both must
    // outlive the widget.
    connect(m_places, &QAbstractButton::clicked, this,
            [this] { OverlayCommands(m_session, m_focus).showPlaces(); });
    connect(&session, &OverlaySession::placesPasteRevisionChanged, m_pulse,
            &ThreadDetailControlsPulse::restart);

    m_age->setObjectName(QStringLiteral("ageText"));
    m_age->setTextFormat(Qt::PlainText);
    m_age->setFont(VorlaFont::system(12));
}

// Keeps a copy of what it shows, so a palette change can present it again. A resolved thread gets
// neither a reminder nor a snooze chip, whatever it still stores.
void ThreadDetailControls::present(const WorkThread& thread, Date now) {
    m_shown = std::pair(thread, now);
    clearDates();
    const Calendar calendar = m_session.services().clock.calendar();
    if (!thread.isResolved() && thread.reminder) {
        addReminder(*thread.reminder, now);
    }
    if (const std::optional<QString> snooze = thread.isResolved() ? std::nullopt : thread.snoozeLabel(now, calendar)) {
        addSnooze(*snooze);
    }
    // Set before anything is measured: sizeHint(), fitsOneRow() and layOut() read this flag to
    // tell whether there is a dates row.
    m_dates->setHidden(m_datesLayout->isEmpty());
    showPlaces(thread);
    showAge(thread, now);
    updateGeometry();
    // Called directly because new content may leave the widget at the same size, and then no
    // resize event would place the children.
    layOut();
}

// The size of the one-row form. Dates of 150 by 22 and metadata of 100 by 22 give 150 + 8 + 100 =
// 258 by 22, plus the room above and below.
QSize ThreadDetailControls::sizeHint() const {
    const QSize metadata = metadataSize();
    // isHidden() reads the widget's own flag, not whether it is on screen, so the size can be
    // asked for before the window is shown.
    if (m_dates->isHidden()) {
        return metadata.grownBy(pulseRoom());
    }
    const QSize dates = m_dates->sizeHint();
    return QSize(dates.width() + rowSpacing + metadata.width(), std::max(dates.height(), metadata.height()))
        .grownBy(pulseRoom());
}

QSize ThreadDetailControls::minimumSizeHint() const {
    // The narrowest width is that of the wider row once they are stacked: 150 for dates of 150 and
    // metadata of 100.
    const int width = std::max(m_dates->isHidden() ? 0 : m_dates->sizeHint().width(), metadataSize().width());
    return {width, heightForWidth(width)};
}

// With the sizes of 150 by 22 and 100 by 22, a width of 258 still takes one row. At 257 the rows
// stack to 22 + 6 + 22 = 50, plus the pulse room once for both.
int ThreadDetailControls::heightForWidth(int width) const {
    if (fitsOneRow(width)) {
        return sizeHint().height();
    }
    const QMargins room = pulseRoom();
    return m_dates->sizeHint().height() + stackSpacing + metadataSize().height() + room.top() + room.bottom();
}

void ThreadDetailControls::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_shown) {
        // Copied, not bound by reference, because present() assigns m_shown while it still reads
        // its arguments. Presenting again is needed since the reminder and age colours are
        // computed from the palette and then stored.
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
    const QSize places = bodySize(*m_places);
    const QSize age = m_age->sizeHint();
    return {places.width() + rowSpacing + age.width(), std::max(places.height(), age.height())};
}

// Above and below the row, for the Places count to bounce into.
QMargins ThreadDetailControls::pulseRoom() const {
    return {0, m_places->room().top(), 0, m_places->room().bottom()};
}

// Without dates the metadata has nothing to wrap under, so one row is the answer at any width.
bool ThreadDetailControls::fitsOneRow(int width) const {
    return m_dates->isHidden() || sizeHint().width() <= width;
}

// Side by side when both fit, else the Places count and the age under the chips; each row keeps its
// natural size and starts at the leading edge.
void ThreadDetailControls::layOut() {
    const QRect area = rect().marginsRemoved(pulseRoom());
    const QSize dates = m_dates->isHidden() ? QSize() : m_dates->sizeHint();
    const QSize metadata = metadataSize();
    QPoint origin = area.topLeft();
    int rowHeight = metadata.height();
    if (m_dates->isHidden()) {
        // Nothing before the metadata.
    } else if (fitsOneRow(width())) {
        rowHeight = std::max(dates.height(), metadata.height());
        m_dates->setGeometry(
            QRect(QPoint(area.left(), area.top() + (rowHeight - dates.height()) / 2), dates));
        origin.rx() += dates.width() + rowSpacing;
    } else {
        m_dates->setGeometry(QRect(area.topLeft(), dates));
        origin.ry() += dates.height() + stackSpacing;
    }
    // Smaller items are centred on the row: a body 20 high in a row of 24 starts 2 lower. The
    // widget is then enlarged by its room around that body, so it reaches into the space beside
    // it.
    const QSize places = bodySize(*m_places);
    const QRect body(QPoint(origin.x(), origin.y() + (rowHeight - places.height()) / 2), places);
    m_places->setGeometry(body.marginsAdded(m_places->room()));
    // QRect::right() is the last column inside, hence the + 1: a body at 0 with width 30 ends at
    // 29, and the age starts at 38.
    const QSize age = m_age->sizeHint();
    m_age->setGeometry(
        QRect(QPoint(body.right() + 1 + rowSpacing, origin.y() + (rowHeight - age.height()) / 2), age));
}

// takeAt() hands the layout item to the caller and leaves its widget alive, so both are deleted
// here. The actions and menus of a chip are its children and go with it.
void ThreadDetailControls::clearDates() {
    while (QLayoutItem* item = m_datesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void ThreadDetailControls::addReminder(const ThreadReminder& reminder, Date now) {
    const Calendar calendar = m_session.services().clock.calendar();
    // Created without a parent; addWidget() at the end gives it to m_dates.
    auto* chip = new ThreadDetailControlsChip(ListGlyph::Symbol::calendar, reminder.label(now, calendar));
    chip->setObjectName(QStringLiteral("reminderChip"));
    chip->setColor(ThreadDetailControlsStyle::reminderColor(reminder, now, calendar, palette()));
    chip->setAccessibleName(QStringLiteral("Edit reminder"));
    // The accessible name says what a click does, so the reminder's own text has to be carried by
    // the description.
    chip->setAccessibleDescription(reminder.label(now, calendar));
    chip->setToolTip(keyGlyphs::linuxText(u"Edit reminder (⌘R)"));
    connect(chip, &QAbstractButton::clicked, this, [this] { OverlayCommands(m_session, m_focus).showReminderEditor(); });
    auto* remove = new QAction(QStringLiteral("Remove reminder"), chip);
    connect(remove, &QAction::triggered, this, [this] { m_session.setReminder(std::nullopt); });
    // With this policy a right click lists the chip's actions as a menu, while a plain click still
    // opens the editor.
    chip->addAction(remove);
    chip->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_datesLayout->addWidget(chip);
}

void ThreadDetailControls::addSnooze(const QString& label) {
    auto* chip = new ThreadDetailControlsChip(ListGlyph::Symbol::snoozed, label);
    chip->setObjectName(QStringLiteral("snoozeChip"));
    chip->setAccessibleName(QStringLiteral("Edit snooze"));
    chip->setAccessibleDescription(label);
    chip->setToolTip(keyGlyphs::linuxText(u"Edit snooze (⌘S)"));
    connect(chip, &QAbstractButton::clicked, this, [this] { OverlayCommands(m_session, m_focus).showSnoozeEditor(); });
    auto* remove = new QAction(QStringLiteral("Remove snooze"), chip);
    // The moment of the click, not the minute the header was drawn for.
    connect(remove, &QAction::triggered, this,
            [this] { m_session.setSnooze(std::nullopt, m_session.services().clock.now()); });
    chip->addAction(remove);
    chip->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_datesLayout->addWidget(chip);
}

void ThreadDetailControls::showPlaces(const WorkThread& thread) {
    const QString count = QString::number(thread.references.size());
    m_places->setText(count);
    // The text is set first because the room is derived from the body's size, which grows from "9"
    // to "10". bodySize() takes the old room off again, so repeated calls do not add up.
    m_places->setRoom(ThreadDetailControlsPulse::room(bodySize(*m_places)));
    m_places->setAccessibleDescription(count);
    m_places->setToolTip(QStringLiteral("Open places (%1)").arg(count));
}

void ThreadDetailControls::showAge(const WorkThread& thread, Date now) {
    const Calendar calendar = m_session.services().clock.calendar();
    m_age->setText(ThreadDetailControlsStyle::ageText(thread, now, calendar));
    // The colour is fixed at this call from the moment, the aging preferences and the palette; it
    // changes only when the age is shown again.
    ThreadDetailControlsStyle::setTextColor(
        *m_age, ThreadDetailControlsStyle::ageColor(thread, now, calendar, m_preferences.aging(), palette()));
    m_age->setToolTip(ThreadDetailControlsStyle::fullDateTime(thread.lastTouched(), calendar));
}

} // namespace vorla
