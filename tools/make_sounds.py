#!/usr/bin/env python3
"""Synthesises every sound cue and the music loop into content/sounds.

A sound is a list of samples between -1 and 1. Cues are written as WAV; the music is long, so it goes through
libsndfile, which the game needs anyway, to become Ogg Vorbis.
"""
import array
import ctypes
import math
import random
import wave
from pathlib import Path

RATE = 22050
FOLDER = Path(__file__).resolve().parent.parent / "content" / "sounds"
SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# An instrument is its partials: (multiple of the pitch, loudness, how many times faster it dies away).
MALLET = [(1, 1, 1), (4, 0.25, 4), (9.2, 0.05, 9)]
BELL = [(1, 1, 1), (2, 0.35, 1.5), (3.01, 0.15, 2.5), (5.4, 0.05, 4)]
GUITAR = [(1, 1, 1), (2, 0.5, 1.6), (3, 0.25, 2.4), (4, 0.12, 3.5), (5, 0.05, 5)]
BASS = [(1, 1, 1), (2, 0.4, 1.8), (3, 0.12, 3)]
ANVIL = [(1, 1, 1), (2.76, 0.6, 1.4), (5.4, 0.3, 2.2)]
FLUTE = [1, 0.2, 0.08]
REED = [1, 0.6, 0.45, 0.25, 0.15, 0.08]

chance = random.Random(1)


def pitch(note):
    """The frequency of a note such as "A4" or "F#5"."""
    semitone = SEMITONES[note[0]] + ("#" in note) + 12 * (int(note[-1]) + 1)
    return 440 * 2 ** ((semitone - 69) / 12)


def times(seconds):
    return [index / RATE for index in range(int(seconds * RATE))]


def fade(time, seconds, attack, release):
    return min(1, time / attack, (seconds - time) / release)


def strike(note, seconds, instrument=MALLET):
    """A struck or plucked note that dies away."""
    frequency = pitch(note)
    partials = [partial for partial in instrument if partial[0] * frequency < RATE / 2]

    def ring(time):
        return sum(
            loudness * math.exp(-5 * decay * time / seconds) * math.sin(math.tau * frequency * multiple * time)
            for multiple, loudness, decay in partials
        )

    return [ring(time) * fade(time, seconds, 0.004, 0.02) for time in times(seconds)]


def blow(notes, seconds, harmonics=FLUTE):
    """A held note or chord that slides up into its pitch and wavers a little."""
    frequencies = [pitch(note) for note in notes.split()]

    def sound(time):
        bent = time + 0.001 * math.exp(-time / 0.04) + 0.00008 * math.sin(math.tau * 5 * time)
        return sum(
            loudness * math.sin(math.tau * frequency * multiple * bent)
            for frequency in frequencies
            for multiple, loudness in enumerate(harmonics, 1)
        )

    return [sound(time) * fade(time, seconds, 0.05, 0.12) / len(frequencies) for time in times(seconds)]


def glide(start, end, seconds):
    """A short tone that slides between two frequencies: a pop, a knock or a thud."""
    return [
        math.sin(math.tau * (start + (end - start) * time / seconds / 2) * time)
        * math.exp(-4 * time / seconds)
        * fade(time, seconds, 0.003, 0.01)
        for time in times(seconds)
    ]


def puff(seconds, brightness, attack=0.005):
    """Noise that dies away; a brightness near 0 is steam in the distance, near 1 a brush on a drum."""
    level = 0
    samples = []
    for time in times(seconds):
        level += brightness * (chance.uniform(-1, 1) - level)
        envelope = math.exp(-3 * time / seconds) * fade(time, seconds, attack, seconds / 3)
        samples.append(level * envelope / math.sqrt(brightness))
    return samples


def mix(*layers, loop=None):
    """Adds (start, gain, sound) layers. With a loop length, what rings past the end is heard at the start."""
    length = int(loop * RATE) if loop else max(int(start * RATE) + len(sound) for start, _, sound in layers)
    samples = [0.0] * length
    for start, gain, sound in layers:
        for index, sample in enumerate(sound, int(start * RATE)):
            samples[index % length] += gain * sample
    return samples


def run(notes, step, seconds, instrument=MALLET):
    return mix(*[(index * step, 1, strike(note, seconds, instrument)) for index, note in enumerate(notes.split())])


def repeat(sound, count, step):
    return mix(*[(index * step, 1, sound) for index in range(count)])


def knock(frequency):
    return mix((0, 1, glide(frequency, frequency * 0.6, 0.09)), (0, 0.4, puff(0.03, 0.4)))


def cues():
    """Each cue by name, with the peak it is brought to: what is heard often is kept quiet."""
    sparkle = run("G6 C7 E7 G7", 0.05, 0.35, BELL)
    coins = run("B5 E6 G6 E6 B6", 0.055, 0.25, BELL)
    fanfare = mix((0, 1, run("G4 C5 E5 G5", 0.11, 0.4)), (0.44, 1.3, blow("C5 E5 G5 C6", 0.7)), (0.5, 0.4, sparkle))
    toots = mix((0, 1, blow("E5 G5 B5", 0.2)), (0.26, 1, blow("E5 G5 B5", 0.55)))
    chuffs = [(index * 0.25, gain, puff(0.22, 0.12, 0.015)) for index, gain in enumerate([1, 0.55, 0.75, 0.55])]
    return {
        "Click": (0.3, glide(520, 820, 0.06)),
        "Back": (0.3, glide(620, 380, 0.08)),
        "Open": (0.3, run("C5 G5", 0.06, 0.2)),
        "Close": (0.25, run("G5 C5", 0.06, 0.18)),
        "Error": (0.35, run("E4 C4", 0.12, 0.25)),
        "Toast": (0.25, strike("A5", 0.35, BELL)),
        "Coins": (0.35, coins),
        "Gem": (0.3, sparkle),
        "Collect": (0.4, mix((0, 1, knock(300)), (0.05, 0.8, run("E5 G5 C6", 0.06, 0.25)))),
        "Purchase": (0.4, mix((0, 1, knock(420)), (0.07, 0.6, run("C6 G6", 0.08, 0.5, BELL)))),
        "Upgrade": (0.45, mix((0, 1, repeat(knock(380), 2, 0.1)), (0.2, 0.8, run("C5 E5 G5 C6", 0.07, 0.45)))),
        "LevelUp": (0.55, fanfare),
        "Reward": (0.45, run("E5 G5 C6 E6", 0.09, 0.65, BELL)),
        "ChestOpen": (0.45, mix((0, 1, knock(180)), (0.08, 0.5, glide(200, 520, 0.25)), (0.25, 0.5, sparkle))),
        "Reveal": (0.5, mix((0, 1.5, puff(0.6, 0.2, 0.4)), (0.35, 0.8, run("C5 E5 G5 B5 D6 G6", 0.06, 0.9, BELL)))),
        "Build": (0.45, mix((0, 1, repeat(knock(330), 4, 0.15)), (0.62, 0.6, run("G5 C6", 0.08, 0.5, BELL)))),
        "Whistle": (0.35, mix((0, 1, toots), (0, 0.1, puff(0.8, 0.4)))),
        "Horn": (0.35, mix((0, 1, blow("D4 F4 A4", 0.22, REED)), (0.28, 1, blow("D4 F4 A4", 0.5, REED)))),
        "TrainLoop": (0.25, mix(*chuffs, (0.1, 0.3, repeat(knock(140), 2, 0.11)), loop=1)),
        "WheelTick": (0.25, glide(1300, 800, 0.03)),
        "WheelWin": (0.5, mix((0, 1, run("C5 E5 G5 C6 G5 C6", 0.09, 0.45)), (0.5, 0.6, coins))),
        "Mine": (0.3, mix((0, 1, run("A5 G5 A5", 0.24, 0.25, ANVIL)), (0.5, 0.8, puff(0.4, 0.06)))),
        "Saw": (0.25, mix(*[(index * 0.2, 1, puff(0.22, 0.25 + 0.3 * (index % 2), 0.08)) for index in range(4)])),
        "Furnace": (0.3, mix((0, 2, puff(0.9, 0.03, 0.2)), (0.25, 0.5, run("E5 E5", 0.25, 0.35, ANVIL)))),
        "Factory": (0.3, mix((0, 1, repeat(knock(200), 4, 0.18)), (0.09, 0.4, repeat(puff(0.1, 0.5), 4, 0.18)))),
        "Farm": (0.2, mix((0, 1, repeat(glide(2200, 3300, 0.09), 3, 0.12)), (0.45, 1, glide(3200, 2100, 0.2)))),
        "Market": (0.3, run("E6 C6 E6 C6", 0.12, 0.5, BELL)),
    }


CHORDS = {
    "C": "C3 G3 C4 E4",
    "Am": "A2 A3 C4 E4",
    "F": "F2 A3 C4 F4",
    "G": "G2 G3 B3 D4",
    "Em": "E2 G3 B3 E4",
    "Dm": "D3 A3 D4 F4",
}

# One bar a row: its chord and the tune's eight half-beats, where "-" holds the note and "." rests.
SCORE = [
    ("C", "E5 - G5 - E5 D5 C5 -"),
    ("Am", "E5 - - - A4 - C5 D5"),
    ("F", "C5 - A4 - C5 - F5 E5"),
    ("G", "D5 - - - - - . ."),
    ("C", "E5 - G5 - A5 G5 E5 -"),
    ("Am", "C5 - - - E5 - D5 C5"),
    ("G", "D5 - G4 - B4 - D5 -"),
    ("C", "C5 - - - - - . ."),
    ("F", "A5 - - G5 F5 - A5 -"),
    ("Em", "G5 - - E5 B4 - E5 -"),
    ("Dm", "F5 - - E5 D5 - A4 -"),
    ("G", "B4 - C5 - D5 - . ."),
    ("F", "A5 - - G5 A5 - C6 -"),
    ("C", "G5 - - - E5 - C5 -"),
    ("G", "D5 - E5 - D5 - B4 -"),
    ("C", "C5 - - - - - . ."),
]
HALF_BEAT = 0.33
BAR = 8 * HALF_BEAT


def accompaniment(chord):
    """One bar of bass, picked guitar and brushes that shuffle like a train."""
    root, *strings = CHORDS[chord].split()
    layers = [(beat * HALF_BEAT, 0.55, strike(root, 1.5, BASS)) for beat in (0, 4)]
    for beat, string in enumerate([0, 1, 2, 1, 0, 2, 1, 2]):
        layers.append((beat * HALF_BEAT, 0.2, strike(strings[string], 1.1, GUITAR)))
        layers.append((beat * HALF_BEAT, 0.09 if beat % 4 == 2 else 0.035, puff(0.12, 0.6, 0.015)))
    return mix(*layers)


def tune(bar):
    """The (start, note, seconds) of a bar's notes."""
    notes = []
    for beat, mark in enumerate(bar.split()):
        if mark == "-":
            notes[-1][2] += HALF_BEAT
        elif mark != ".":
            notes.append([beat * HALF_BEAT, mark, HALF_BEAT])
    return notes


def music():
    """The score twice, first on mallets and then on a flute, with an echo."""
    bars = {chord: accompaniment(chord) for chord in CHORDS}
    layers = []
    for index, (chord, bar) in enumerate(SCORE * 2):
        layers.append((index * BAR, 1, bars[chord]))
        for start, note, seconds in tune(bar):
            gain, sound = (0.42, strike(note, 1.3)) if index < len(SCORE) else (0.16, blow(note, seconds))
            layers.append((index * BAR + start, gain, sound))
            layers.append((index * BAR + start + 1.5 * HALF_BEAT, gain / 5, sound))
    return mix(*layers, loop=2 * len(SCORE) * BAR)


def to_pcm(samples, peak):
    scale = 32767 * peak / max(map(abs, samples))
    return array.array("h", (round(sample * scale) for sample in samples))


def write_wav(path, pcm):
    with wave.open(str(path), "wb") as file:
        file.setparams((1, pcm.itemsize, RATE, len(pcm), "NONE", ""))
        file.writeframes(pcm.tobytes())


class SoundInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64)] + [
        (name, ctypes.c_int) for name in ("rate", "channels", "format", "sections", "seekable")
    ]


def write_ogg(path, pcm):
    write_mode = 0x20
    ogg_vorbis = 0x200060
    library = ctypes.CDLL("libsndfile.so.1")
    library.sf_open.restype = ctypes.c_void_p
    info = SoundInfo(rate=RATE, channels=1, format=ogg_vorbis)
    file = ctypes.c_void_p(library.sf_open(bytes(path), write_mode, ctypes.byref(info)))
    if not file:
        raise OSError(f"cannot write {path}")

    # The encoder keeps a whole call's samples on the stack, so it gets a second at a time.
    for start in range(0, len(pcm), RATE):
        second = pcm[start : start + RATE]
        if library.sf_write_short(file, second.tobytes(), ctypes.c_int64(len(second))) != len(second):
            raise OSError(f"cannot write {path}")
    library.sf_close(file)


def main():
    FOLDER.mkdir(exist_ok=True)
    for name, (peak, samples) in cues().items():
        write_wav(FOLDER / f"Sfx_{name}.wav", to_pcm(samples, peak))
    write_ogg(FOLDER / "Music_Main.ogg", to_pcm(music(), 0.5))


if __name__ == "__main__":
    main()
