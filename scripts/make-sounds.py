#!/usr/bin/env python3
"""Synthesises Vorla's eleven sound cues as short mono WAV files.

The committed files under src/Resources/Sounds/ were made with this script; run it again only to
change a cue. Each cue is a few soft sine partials with a quick attack and an exponential decay.
"""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050

# (frequency in Hz, start in seconds, length in seconds, level) for each note of a cue.
CUES = {
    "checkpoint": [(880.0, 0.00, 0.16, 0.8), (1318.5, 0.06, 0.20, 0.6)],
    "check": [(659.3, 0.00, 0.12, 0.7), (987.8, 0.07, 0.22, 0.7)],
    "uncheck": [(987.8, 0.00, 0.12, 0.7), (659.3, 0.07, 0.22, 0.7)],
    "copy": [(1174.7, 0.00, 0.10, 0.6), (1174.7, 0.08, 0.12, 0.45)],
    "delete": [(392.0, 0.00, 0.14, 0.8), (293.7, 0.08, 0.22, 0.7)],
    "undo": [(783.99, 0.00, 0.10, 0.6), (587.3, 0.06, 0.16, 0.6)],
    "redo": [(587.3, 0.00, 0.10, 0.6), (783.99, 0.06, 0.16, 0.6)],
    "error": [(220.0, 0.00, 0.16, 0.8), (207.7, 0.12, 0.22, 0.8)],
    "open": [(523.3, 0.00, 0.10, 0.5), (784.0, 0.04, 0.16, 0.5)],
    "close": [(784.0, 0.00, 0.10, 0.5), (523.3, 0.04, 0.16, 0.5)],
    "paste": [(698.5, 0.00, 0.08, 0.5), (880.0, 0.05, 0.08, 0.5), (1046.5, 0.10, 0.16, 0.5)],
}


def render(notes):
    length = max(start + duration for _, start, duration, _ in notes) + 0.02
    samples = [0.0] * int(length * RATE)
    for frequency, start, duration, level in notes:
        first = int(start * RATE)
        for i in range(int(duration * RATE)):
            t = i / RATE
            attack = min(1.0, t / 0.005)
            decay = math.exp(-5.0 * t / duration)
            tone = math.sin(2 * math.pi * frequency * t) + 0.25 * math.sin(4 * math.pi * frequency * t)
            samples[first + i] += 0.3 * level * attack * decay * tone
    peak = max(1.0, max(abs(s) for s in samples))
    return b"".join(struct.pack("<h", int(32767 * s / peak)) for s in samples)


def main(folder):
    for name, notes in CUES.items():
        with wave.open(str(Path(folder) / f"zen-{name}.wav"), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(render(notes))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "src/Resources/Sounds")
