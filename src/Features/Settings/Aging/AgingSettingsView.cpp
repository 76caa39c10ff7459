/*
 * Shows the two aging thresholds as rows with a stepper each and keeps them in step with the
 * preferences. A step does not touch the labels: it writes a normalised pair to AppPreferences,
 * whose change signal calls render, which refreshes both rows. Both must be redrawn because each
 * threshold limits the range of the other.
 */
#include "Features/Settings/Aging/AgingSettingsView.h"

#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/Controls/SettingsFormSection.h"
#include "Features/Settings/Controls/SettingsStepper.h"
#include "Features/Settings/Controls/SettingsText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace vorla {
namespace {

// One less than the longest very stale value, so that there is always a day left for it.
constexpr qint64 longestStale = 364;
constexpr qint64 longestVeryStale = 365;

// Stale stays within 1 … 364 and very stale one day after it, at most 365.
ThreadAging normalized(ThreadAging aging) {
    // Stale is settled first because it sets the lower bound of the next line. At most 364, it
    // keeps that bound at or below 365, as std::clamp requires: 10 and 5 become 10 and 11, while
    // 400 and 2 become 364 and 365.
    aging.staleDays = std::clamp<qint64>(aging.staleDays, 1, longestStale);
    aging.veryStaleDays = std::clamp<qint64>(aging.veryStaleDays, aging.staleDays + 1, longestVeryStale);
    return aging;
}

QString afterDays(qint64 days) {
    return days == 1 ? QStringLiteral("After 1 day") : QStringLiteral("After %1 days").arg(days);
}

// Holds the function that picks the colour, not the colour itself, and calls it with the current
// palette at each paint.
class Dot final : public QWidget {
public:
    Dot(VorlaColor::Named color, QWidget* parent)
        : QWidget(parent)
        , m_color(color) {
        setFixedSize(spacing::points(Spacing::small), spacing::points(Spacing::small));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color(palette()));
        painter.drawEllipse(rect());
    }

private:
    const VorlaColor::Named m_color;
};

} // namespace

AgingSettingsView::AgingSettingsView(AppPreferences& preferences, QWidget* parent)
    : SettingsPage(parent)
    , m_preferences(preferences) {
    auto* section = new SettingsFormSection(QStringLiteral("Without a status update"), this);
    m_stale = thresholdRow(*section, QStringLiteral("Stale"), &VorlaColor::yellow);
    m_veryStale = thresholdRow(*section, QStringLiteral("Very stale"), &VorlaColor::red);
    section->setFooterText(
        QStringLiteral("Calendar days since the latest status update, including weekends."));
    addSection(section);

    connect(m_stale.stepper, &SettingsStepper::stepped, this, [this](qint64 days) {
        // The other threshold is read when the step happens, not captured at construction, so a
        // change made elsewhere in the meantime is kept.
        m_preferences.setAging(normalized({days, m_preferences.aging().veryStaleDays}));
    });
    connect(m_veryStale.stepper, &SettingsStepper::stepped, this, [this](qint64 days) {
        m_preferences.setAging(normalized({m_preferences.aging().staleDays, days}));
    });
    connect(&m_preferences, &AppPreferences::agingChanged, this, &AgingSettingsView::render);
    // No signal has fired yet, so the first values must be drawn by hand.
    render();
}

AgingSettingsView::ThresholdRow
AgingSettingsView::thresholdRow(SettingsFormSection& section, const QString& title, VorlaColor::Named color) {
    auto* row = new QWidget(&section);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->setSpacing(spacing::points(Spacing::medium));
    layout->addWidget(new Dot(color, row), 0, Qt::AlignVCenter);
    auto* titleLabel = new QLabel(title, row);
    titleLabel->setTextFormat(Qt::PlainText);
    // The stretch of 1 gives the title the spare width and pushes value and stepper to the far
    // end.
    layout->addWidget(titleLabel, 1);
    auto* value = new QLabel(row);
    value->setTextFormat(Qt::PlainText);
    makeSecondary(*value);
    layout->addWidget(value);
    auto* stepper = new SettingsStepper(title, row);
    layout->addWidget(stepper, 0, Qt::AlignVCenter);
    section.addRow(row);
    // The row owns both widgets as their parent; the returned struct only points to them for later
    // updates.
    return {stepper, value};
}

void AgingSettingsView::render() {
    // The stored pair is ordered already; normalising again keeps both ranges non-empty whatever comes in.
    const ThreadAging aging = normalized(m_preferences.aging());
    // With 3 and 7 stored, stale may go from 1 to 6 and very stale from 4 to 365.
    m_stale.stepper->setValue(aging.staleDays, 1, aging.veryStaleDays - 1);
    m_stale.value->setText(afterDays(aging.staleDays));
    m_stale.stepper->setAccessibleDescription(QStringLiteral("%1 days").arg(aging.staleDays));
    m_veryStale.stepper->setValue(aging.veryStaleDays, aging.staleDays + 1, longestVeryStale);
    m_veryStale.value->setText(afterDays(aging.veryStaleDays));
    m_veryStale.stepper->setAccessibleDescription(QStringLiteral("%1 days").arg(aging.veryStaleDays));
}

} // namespace vorla
