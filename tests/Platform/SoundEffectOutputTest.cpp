/*
 * Puts files into a temporary folder under the names of two cues and checks that a sound is loaded
 * for the one with real wave data, while MP3 data under a .wav name and a cue without a file both
 * give null.
 */
#include "Platform/SoundEffectOutput.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorla {
namespace {

TEST(SoundEffectOutputTest, LoadsOnlyWaveFilesNamedAfterTheCue) {
    QTemporaryDir folder;
    const auto write = [&](const QString& name, const QByteArray& content) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // A valid header followed by a few silent samples.
    QByteArray wave;
    QDataStream stream(&wave, QIODevice::WriteOnly);
    // Numbers in a RIFF file are little-endian, while QDataStream writes big-endian by default.
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.writeRawData("RIFF", 4);
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header and 8 of samples make 44.
    stream << quint32(44);
    stream.writeRawData("WAVEfmt ", 8);
    // PCM, one channel, 22050 samples a second of 2 bytes each, hence 44100 bytes a second.
    stream << quint32(16) << quint16(1) << quint16(1) << quint32(22050) << quint32(44100) << quint16(2)
           << quint16(16);
    stream.writeRawData("data", 4);
    stream << quint32(8) << quint64(0);
    write(QStringLiteral("zen-open.wav"), wave);
    write(QStringLiteral("zen-close.wav"), "ID3\x03 this is an MP3 tag, not a wave file");

    SoundEffectOutput output(folder.path());
    EXPECT_NE(output.load(SoundCue::overlayOpened), nullptr);
    EXPECT_EQ(output.load(SoundCue::overlayClosed), nullptr);
    EXPECT_EQ(output.load(SoundCue::error), nullptr);
}

} // namespace
} // namespace vorla
