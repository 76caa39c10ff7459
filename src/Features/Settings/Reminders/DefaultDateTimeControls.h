#pragma once

#include <QObject>
#include <functional>
#include <optional>

class QTimeEdit;
class QWidget;

namespace vorla {

class SettingsFormSection;
class SettingsSwitch;

// A default time of day as a switch and, while it is on, a time field. The time is kept as the minute of
// the day (0 … 1439), a local wall-clock time without a date or zone; none means no default.
class DefaultDateTimeControls final : public QObject {
    Q_OBJECT

public:
    struct Minutes {
        std::function<std::optional<qint64>()> get;
        std::function<void(std::optional<qint64>)> set;
    };

    // Adds its two rows to the section. Call render() whenever the bound value changes.
    DefaultDateTimeControls(const QString& title, Minutes minutes, SettingsFormSection& section);

    void render();

private:
    const Minutes m_minutes;
    SettingsSwitch* m_switch;
    QWidget* m_timeRow;
    QTimeEdit* m_time;
};

} // namespace vorla
