/*
 * Binds a switch and a time field to one optional minute of the day. User edits go out through
 * m_minutes.set, and render() brings the value from m_minutes.get back into both controls.
 */
#include "Features/Settings/Reminders/DefaultDateTimeControls.h"

#include "DesignSystem/SettingsSwitch.h"
#include "Features/Settings/Controls/SettingsFormSection.h"

#include <QSignalBlocker>
#include <QTimeEdit>

namespace vorla {
namespace {

// A newly turned-on default starts at 09:00, not at the last time picked.
constexpr qint64 nineInTheMorning = 9 * 60;

} // namespace

DefaultDateTimeControls::DefaultDateTimeControls(const QString& title, Minutes minutes,
                                                 SettingsFormSection& section)
    : QObject(&section)
    , m_minutes(std::move(minutes))
    , m_switch(new SettingsSwitch(title, &section))
    , m_time(new QTimeEdit(&section)) {
    section.addRow(title, m_switch);
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_time->setAccessibleName(QStringLiteral("Time"));
    m_timeRow = section.addRow(QStringLiteral("Time"), m_time);

    // clicked comes from user action and not from setChecked(), so render() can set the switch
    // without writing the value back.
    connect(m_switch, &QAbstractButton::clicked, this,
            [this](bool on) { m_minutes.set(on ? std::optional(nineInTheMorning) : std::nullopt); });
    connect(m_time, &QTimeEdit::timeChanged, this,
            [this](QTime time) { m_minutes.set(time.hour() * 60 + time.minute()); });
    render();
}

void DefaultDateTimeControls::render() {
    const std::optional<qint64> minutes = m_minutes.get();
    m_switch->setChecked(minutes.has_value());
    m_timeRow->setVisible(minutes.has_value());
    const qint64 shown = minutes.value_or(nineInTheMorning);
    // setTime() emits timeChanged too. Unblocked, rendering an absent value could store 540
    // (09:00) and turn the default on again. A stored 870 shows as 14:30.
    const QSignalBlocker quiet(m_time);
    m_time->setTime(QTime(static_cast<int>(shown / 60), static_cast<int>(shown % 60)));
}

} // namespace vorla
