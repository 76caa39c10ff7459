#include "Features/Overlay/Views/ThreadDetailControls.h"

#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Views/ThreadDetailControlsChip.h"
#include "Features/Overlay/Views/ThreadDetailControlsStyle.h"
#include "Features/Settings/AppPreferences.h"
#include "Foundation/KeyGlyphs.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace vorla {

ThreadDetailControls::ThreadDetailControls(OverlaySession& session, AppPreferences& preferences,
                                           OverlayFocus& focus, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_preferences(preferences)
    , m_focus(focus)
    , m_layout(new QHBoxLayout(this)) {
    m_layout->setContentsMargins({});
    m_layout->setSpacing(8);
}

void ThreadDetailControls::present(const WorkThread& thread, Date now) {
    m_shown = std::pair(thread, now);
    clear();
    const Calendar calendar = m_session.services().clock.calendar();
    if (!thread.isResolved() && thread.reminder) {
        addReminder(*thread.reminder, now);
    }
    if (const std::optional<QString> snooze = thread.isResolved() ? std::nullopt : thread.snoozeLabel(now, calendar)) {
        addSnooze(*snooze);
    }
    addPlaces(thread);
    addAge(thread, now);
    m_layout->addStretch();
}

void ThreadDetailControls::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_shown) {
        const auto [thread, now] = *m_shown;
        present(thread, now);
    }
}

void ThreadDetailControls::clear() {
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void ThreadDetailControls::addReminder(const ThreadReminder& reminder, Date now) {
    const Calendar calendar = m_session.services().clock.calendar();
    auto* chip = new ThreadDetailControlsChip(QStringLiteral("🗓 ") + reminder.label(now, calendar));
    chip->setObjectName(QStringLiteral("reminderChip"));
    chip->setColor(ThreadDetailControlsStyle::reminderColor(reminder, now, calendar, palette()));
    chip->setAccessibleName(QStringLiteral("Edit reminder"));
    chip->setAccessibleDescription(reminder.label(now, calendar));
    chip->setToolTip(keyGlyphs::linuxText(u"Edit reminder (⌘R)"));
    connect(chip, &QAbstractButton::clicked, this, [this] { OverlayCommands(m_session, m_focus).showReminderEditor(); });
    auto* remove = new QAction(QStringLiteral("Remove reminder"), chip);
    connect(remove, &QAction::triggered, this, [this] { m_session.setReminder(std::nullopt); });
    chip->addAction(remove);
    chip->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_layout->addWidget(chip);
}

void ThreadDetailControls::addSnooze(const QString& label) {
    auto* chip = new ThreadDetailControlsChip(QStringLiteral("☾ ") + label);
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
    m_layout->addWidget(chip);
}

void ThreadDetailControls::addPlaces(const WorkThread& thread) {
    const QString count = QString::number(thread.references.size());
    auto* chip = new ThreadDetailControlsChip(QStringLiteral("❐ ") + count);
    chip->setObjectName(QStringLiteral("placesChip"));
    chip->setAccessibleName(QStringLiteral("Places"));
    chip->setAccessibleDescription(count);
    chip->setToolTip(QStringLiteral("Open places (%1)").arg(count));
    connect(chip, &QAbstractButton::clicked, this, [this] { OverlayCommands(m_session, m_focus).showPlaces(); });
    m_layout->addWidget(chip);
}

void ThreadDetailControls::addAge(const WorkThread& thread, Date now) {
    const Calendar calendar = m_session.services().clock.calendar();
    auto* age = new QLabel(ThreadDetailControlsStyle::ageText(thread, now, calendar));
    age->setObjectName(QStringLiteral("ageText"));
    age->setTextFormat(Qt::PlainText);
    age->setFont(VorlaFont::system(12));
    ThreadDetailControlsStyle::setTextColor(
        *age, ThreadDetailControlsStyle::ageColor(thread, now, calendar, m_preferences.aging(), palette()));
    age->setToolTip(ThreadDetailControlsStyle::fullDateTime(thread.lastTouched(), calendar));
    m_layout->addWidget(age);
}

} // namespace vorla
