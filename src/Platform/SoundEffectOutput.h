#pragma once

#include "Features/Sounds/SoundOutput.h"

#include <QString>

namespace vorla {

// Plays the cues through the desktop's audio output. Each cue is the WAV file "zen-<raw value>.wav";
// the app's own are compiled in under ":/sounds".
class SoundEffectOutput final : public SoundOutput {
public:
    explicit SoundEffectOutput(QString folder = QStringLiteral(":/sounds"));

    std::unique_ptr<Sound> load(SoundCue cue) override;

private:
    QString m_folder;
};

} // namespace vorla
