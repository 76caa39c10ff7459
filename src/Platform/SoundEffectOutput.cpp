#include "Platform/SoundEffectOutput.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

namespace vorla {

namespace {

class EffectSound final : public SoundOutput::Sound {
public:
    explicit EffectSound(const QUrl& source) { m_effect.setSource(source); }

    void stop() override { m_effect.stop(); }
    void setVolume(float volume) override { m_effect.setVolume(volume); }
    bool playFromStart() override {
        // QSoundEffect restarts only from a stopped state, so a sound still playing is stopped first.
        m_effect.stop();
        m_effect.play();
        return m_effect.status() != QSoundEffect::Error;
    }

private:
    QSoundEffect m_effect;
};

// QSoundEffect loads in the background and reports a bad file only later; checking the RIFF/WAVE
// header here lets a file that is no sound stay silent without being cached.
bool isWaveFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray header = file.read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.endsWith("WAVE");
}

} // namespace

SoundEffectOutput::SoundEffectOutput(QString folder)
    : m_folder(std::move(folder)) {}

std::unique_ptr<SoundOutput::Sound> SoundEffectOutput::load(SoundCue cue) {
    const QString path = m_folder + QStringLiteral("/zen-") + rawValue(cue) + QStringLiteral(".wav");
    if (!isWaveFile(path)) {
        return nullptr;
    }
    const QUrl source =
        path.startsWith(u':') ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path);
    return std::make_unique<EffectSound>(source);
}

} // namespace vorla
