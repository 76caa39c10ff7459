#pragma once

#include "Features/Settings/Controls/SettingsFormSection.h"

class QSlider;

namespace vorla {

class AppPreferences;
class SettingsSwitch;
class SoundFeedback;

// The "Sound" section: sound feedback on or off, and its volume with a sample to hear. Without a player
// (isolated runs) the volume is still stored and the sample is silent.
class SoundSettingsSection final : public SettingsFormSection {
    Q_OBJECT

public:
    SoundSettingsSection(AppPreferences& preferences, SoundFeedback* player, QWidget* parent = nullptr);

private:
    void setVolume(int position);
    void render();

    AppPreferences& m_preferences;
    SoundFeedback* const m_player;
    QWidget* m_volumeRow;
    QSlider* m_volume;
};

} // namespace vorla
