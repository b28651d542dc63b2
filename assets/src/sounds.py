#!/usr/bin/env python3
"""Synthesises the game's three cues into OUTDIR/1.WAV, 2.WAV and 3.WAV.

    python3 sounds.py OUTDIR

Standard library only and deterministic: the noise comes from a seeded generator, so the same
script always writes the same bytes.

  1.WAV  the shot: a noise crack over a falling low thump, about 0.16 s
  2.WAV  a target appears: a soft rising two-note "pip", about 0.22 s
  3.WAV  end of a game: a rising C major arpeggio on a bell-like tone, about 1.2 s

All three are mono, 16-bit PCM at 22050 Hz. Each starts and ends at zero through short
raised-cosine fades and begins at once: the game's sound stream is open all the time, so a cue
loses nothing at its start, and every millisecond of silence before it would be heard as a shot
that sounds late. Loudness: every cue is scaled so that its loudest 50 ms window has the same
RMS level; the level is the highest one at which no cue peaks above -1 dBFS.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAIL_SILENCE = 0.02   # seconds of silence after the sound
WINDOW = 0.050        # loudness window, seconds
PEAK_LIMIT = 10 ** (-1 / 20)  # -1 dBFS


def fade(n, i):
    """Raised-cosine ramp from 0 (i = 0) to 1 (i = n)."""
    if i >= n:
        return 1.0
    return 0.5 - 0.5 * math.cos(math.pi * i / n)


def apply_edges(samples, fade_in, fade_out):
    """Fades the first fade_in and the last fade_out seconds, so the cue starts and ends at 0."""
    n_in = max(1, int(fade_in * RATE))
    n_out = max(1, int(fade_out * RATE))
    total = len(samples)
    out = []
    for i, s in enumerate(samples):
        g = fade(n_in, i) * fade(n_out, total - 1 - i)
        out.append(s * g)
    return out


def shot():
    rng = random.Random(1950)
    length = 0.16
    n = int(length * RATE)
    out = []
    low = 0.0
    phase = 0.0
    for i in range(n):
        t = i / RATE
        white = rng.uniform(-1.0, 1.0)
        low += 0.35 * (white - low)            # darker noise for the body of the bang
        crack = white * math.exp(-t / 0.006)   # the bright first few milliseconds
        body = low * math.exp(-t / 0.030)
        freq = 55 + 125 * math.exp(-t / 0.025)  # thump falling from 180 Hz to 55 Hz
        phase += 2 * math.pi * freq / RATE
        thump = math.sin(phase) * math.exp(-t / 0.045)
        out.append(0.55 * crack + 0.9 * body + 0.8 * thump)
    return apply_edges(out, 0.0015, 0.040)


def appear():
    length = 0.22
    n = int(length * RATE)
    # two short soft notes a fifth apart (G5 then D6); the first still rings under the second
    notes = [(0.00, 783.99, 0.035), (0.07, 1174.66, 0.05)]
    out = [0.0] * n
    for start, freq, decay in notes:
        first = int(start * RATE)
        for i in range(first, n):
            t = (i - first) / RATE
            env = (1 - math.exp(-t / 0.005)) * math.exp(-t / decay)
            phase = 2 * math.pi * freq * t
            out[i] += env * (math.sin(phase) + 0.15 * math.sin(2 * phase))
    return apply_edges(out, 0.003, 0.030)


def jingle():
    length = 1.20
    n = int(length * RATE)
    # C5 E5 G5 C6, the last one held; (start, frequency, decay time)
    notes = [(0.00, 523.25, 0.25), (0.13, 659.25, 0.25), (0.26, 783.99, 0.28),
             (0.39, 1046.50, 0.45)]
    partials = [(1.0, 1.0), (2.0, 0.35), (3.0, 0.12), (4.2, 0.05)]
    out = [0.0] * n
    for start, freq, decay in notes:
        first = int(start * RATE)
        for i in range(first, n):
            t = (i - first) / RATE
            env = (1 - math.exp(-t / 0.004)) * math.exp(-t / decay)
            if env < 1e-4 and t > 0.01:
                break
            s = 0.0
            for mult, amp in partials:
                # higher partials die away faster, as on a struck bar
                s += amp * math.exp(-t * mult * 1.5) * math.sin(2 * math.pi * freq * mult * t)
            out[i] += env * s
    return apply_edges(out, 0.003, 0.10)


def loudness(samples):
    """RMS of the loudest WINDOW-long stretch (stepping by a quarter window)."""
    w = int(WINDOW * RATE)
    step = w // 4
    best = 0.0
    for start in range(0, max(1, len(samples) - w + 1), step):
        chunk = samples[start:start + w]
        best = max(best, math.sqrt(sum(s * s for s in chunk) / len(chunk)))
    return best


def write(path, samples):
    samples = samples + [0.0] * int(TAIL_SILENCE * RATE)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767))))
                      for s in samples)
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(frames)


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else "."
    cues = {"1.WAV": shot(), "2.WAV": appear(), "3.WAV": jingle()}
    # the common level: as loud as possible while every cue keeps its peak under PEAK_LIMIT
    level = min(PEAK_LIMIT * loudness(s) / max(abs(x) for x in s) for s in cues.values())
    for name, s in cues.items():
        gain = level / loudness(s)
        write(os.path.join(outdir, name), [x * gain for x in s])
    print(f"sounds.py: loudest 50 ms of each cue at {20 * math.log10(level):.1f} dBFS RMS")


if __name__ == "__main__":
    main()
