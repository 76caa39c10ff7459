/*
 * Builds a settings section with a sound switch, a volume slider and a preview button. The slider
 * counts in whole steps while the preference holds a fraction, so setVolume() converts one way and
 * render() the other. A drag goes to the player, or straight to the preferences when there is
 * none; the preference's change signal then runs render(), which must not set off setVolume()
 * again. Each use of the player is guarded, since it may be null.
 */
#include "Features/Settings/Sounds/SoundSettingsSection.h"

#include "DesignSystem/SettingsSwitch.h"
#include "DesignSystem/Spacing.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Sounds/SoundFeedback.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

namespace vorla {
namespace {

// The slider runs over whole thousandths of the volume: finer than a hand can drag.
constexpr int sliderScale = 1000;

const QString feedbackTitle = QStringLiteral("Sound feedback");
const QString feedbackCaption = QStringLiteral("Play subtle sounds when you save, resolve, and undo.");

QString percentText(double volume) {
    // Truncated, so 0.999 reads 99; the small allowance keeps 0.29 from reading 28 by rounding error.
    return QStringLiteral("%1 percent").arg(static_cast<qint64>(std::floor(volume * 100 + 1e-9)));
}

} // namespace

SoundSettingsSection::SoundSettingsSection(AppPreferences& preferences, SoundFeedback* player,
                                           QWidget* parent)
    : SettingsFormSection(QStringLiteral("Sound"), parent)
    , m_preferences(preferences)
    , m_player(player) {
    SettingsSwitch* feedback = SettingsSwitch::bound(
        feedbackTitle, &preferences, &AppPreferences::soundFeedbackEnabled,
        &AppPreferences::setSoundFeedbackEnabled, &AppPreferences::soundFeedbackEnabledChanged, this);
    feedback->setAccessibleDescription(feedbackCaption);
    addRow(feedbackTitle, feedbackCaption, feedback);

    m_volumeRow = new QWidget(this);
    auto* volumeLayout = new QHBoxLayout(m_volumeRow);
    volumeLayout->setContentsMargins(0, 0, 0, 0);
    volumeLayout->setSpacing(spacing::points(Spacing::large));
    auto* volumeLabel = new QLabel(QStringLiteral("Volume"), m_volumeRow);
    volumeLabel->setTextFormat(Qt::PlainText);
    volumeLayout->addWidget(volumeLabel);
    m_volume = new QSlider(Qt::Horizontal, m_volumeRow);
    m_volume->setRange(0, sliderScale);
    // An arrow key moves 10 of the 1000 steps, one percent of the volume; a page step moves 100,
    // ten percent.
    m_volume->setSingleStep(sliderScale / 100);
    m_volume->setPageStep(sliderScale / 10);
    m_volume->setAccessibleName(QStringLiteral("Volume"));
    volumeLabel->setBuddy(m_volume);
    volumeLayout->addWidget(m_volume, 1, Qt::AlignVCenter);
    auto* preview = new QPushButton(QStringLiteral("Preview"), m_volumeRow);
    preview->setAccessibleName(QStringLiteral("Preview sound feedback"));
    volumeLayout->addWidget(preview, 0, Qt::AlignVCenter);
    addRow(m_volumeRow);

    setFooterText(QStringLiteral("Reminder sounds are controlled by your desktop's notification settings."));

    // Listens to clicked rather than toggled, so a switch that merely follows the preference does
    // not stop the player.
    connect(feedback, &QAbstractButton::clicked, this, [this](bool on) {
        // Turned off, a cue that is still sounding stops at once.
        if (!on && m_player != nullptr) {
            m_player->stop();
        }
    });
    connect(m_volume, &QSlider::valueChanged, this, &SoundSettingsSection::setVolume);
    connect(preview, &QPushButton::clicked, this, [this] {
        if (m_player != nullptr) {
            m_player->play(SoundCue::statusSaved);
        }
    });
    connect(&preferences, &AppPreferences::soundFeedbackEnabledChanged, this, &SoundSettingsSection::render);
    connect(&preferences, &AppPreferences::soundFeedbackVolumeChanged, this, &SoundSettingsSection::render);
    render();
}

// Takes a slider position from 0 to 1000. With a player, the preference is not written here; only
// the player is told.
void SoundSettingsSection::setVolume(int position) {
    // The cast keeps this from being an integer division: position 290 gives 0.29, where 290 /
    // 1000 in whole numbers would give 0.
    const double volume = double(position) / sliderScale;
    // The player also retunes a cue that is still sounding, so it follows the slider.
    if (m_player != nullptr) {
        m_player->setVolume(volume);
    } else {
        m_preferences.setSoundFeedbackVolume(volume);
    }
}

void SoundSettingsSection::render() {
    const double volume = m_preferences.soundFeedbackVolume();
    // Disabling the row disables its children too, so the label, the slider and Preview go grey
    // together while sound is off.
    m_volumeRow->setEnabled(m_preferences.soundFeedbackEnabled());
    {
        // Following the preference is no change by the user.
        const QSignalBlocker quiet(m_volume);
        // Rounded to the nearest step, since a cast alone would drop a product that falls just
        // short of a whole number. If the signal were not blocked, a stored 0.2996 would become
        // step 300 and be written back as 0.3.
        m_volume->setValue(static_cast<int>(std::lround(volume * sliderScale)));
    }
    m_volume->setAccessibleDescription(percentText(volume));
}

} // namespace vorla
