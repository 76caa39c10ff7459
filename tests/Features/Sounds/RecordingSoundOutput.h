#pragma once

#include "Features/Sounds/SoundOutput.h"

#include <QStringList>
#include <memory>
#include <set>

namespace vorla::testing {

// Records what the player asks of the audio output, one line per request ("load open", "volume open
// 0.225", "play open", "stop open").
struct OutputLog {
    QStringList lines;
    std::set<SoundCue> missing;
    std::set<SoundCue> failingToStart;

    // The lines since the last call, so each step of a test reads only its own requests.
    QStringList take() { return std::exchange(lines, {}); }
};

class RecordingSound final : public SoundOutput::Sound {
public:
    RecordingSound(OutputLog& log, SoundCue cue)
        : m_log(log)
        , m_cue(cue) {}
    void stop() override { m_log.lines << QStringLiteral("stop %1").arg(rawValue(m_cue)); }
    void setVolume(float volume) override {
        m_log.lines << QStringLiteral("volume %1 %2").arg(rawValue(m_cue)).arg(double(volume), 0, 'g', 4);
    }
    bool playFromStart() override {
        m_log.lines << QStringLiteral("play %1").arg(rawValue(m_cue));
        return !m_log.failingToStart.contains(m_cue);
    }

private:
    OutputLog& m_log;
    SoundCue m_cue;
};

class RecordingSoundOutput final : public SoundOutput {
public:
    explicit RecordingSoundOutput(OutputLog& log)
        : m_log(log) {}
    std::unique_ptr<Sound> load(SoundCue cue) override {
        m_log.lines << QStringLiteral("load %1").arg(rawValue(cue));
        if (m_log.missing.contains(cue)) {
            return nullptr;
        }
        return std::make_unique<RecordingSound>(m_log, cue);
    }

private:
    OutputLog& m_log;
};

} // namespace vorla::testing
