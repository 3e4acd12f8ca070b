#!/usr/bin/env python3
"""Writes the terminal's sounds into terminal/sounds/.

Each sound is a short tone or a few tones of our own, made from the fixed parameters below
(16-bit mono PCM at 22050 Hz, a sine with a soft attack and release), so running the script
again writes the same bytes. The files are committed; the build copies them beside the program.

Usage: scripts/gen_sounds.py            (rewrites the files)
       scripts/gen_sounds.py --check    (exit 1 when a committed file differs or is missing)
"""

import io
import math
import pathlib
import struct
import sys
import wave

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDER = ROOT / "terminal" / "sounds"
RATE = 22050
VOLUME = 0.45
RAMP_MS = 8

# name: list of (frequency in Hz, milliseconds); frequency 0 is a pause.
SOUNDS = {
    "Connect.wav": [(660, 90), (0, 20), (880, 140)],
    "Disconnect.wav": [(880, 90), (0, 20), (587, 160)],
    "OrderOk.wav": [(1046, 110)],
    "NoEquity.wav": [(330, 160), (0, 40), (330, 160)],
    "Alert.wav": [(988, 70), (0, 50), (988, 70), (0, 50), (988, 70)],
    "PriceChanged.wav": [(740, 80), (0, 15), (932, 80), (0, 15), (740, 120)],
}


def samples(notes):
    out = []
    for frequency, ms in notes:
        count = RATE * ms // 1000
        ramp = min(RATE * RAMP_MS // 1000, count // 2)
        for i in range(count):
            if frequency == 0:
                out.append(0)
                continue
            envelope = min(1.0, i / ramp, (count - 1 - i) / ramp) if ramp else 1.0
            value = VOLUME * envelope * math.sin(2 * math.pi * frequency * i / RATE)
            out.append(int(round(value * 32767)))
    return out


def render(notes):
    values = samples(notes)
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(values), *values))
    return buffer.getvalue()


def main():
    check = "--check" in sys.argv[1:]
    differing = []
    for name, notes in SOUNDS.items():
        data = render(notes)
        path = FOLDER / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                differing.append(name)
        else:
            FOLDER.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    if differing:
        print("gen_sounds: differs from the parameters: " + ", ".join(differing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
