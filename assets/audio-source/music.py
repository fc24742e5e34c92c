"""A small score toolkit: note names, chords with voice leading, parts, and a standard MIDI
file writer. The track scores (lobby.py, game.py, ...) are written with it; render.py turns a
score into a MIDI file and that into audio."""

import itertools
import random
import struct

PPQ = 480
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# General MIDI programs (0-based) and percussion keys the scores use.
GM = {
    "piano": 0, "epiano": 4, "harpsichord": 6, "celesta": 8, "glockenspiel": 9,
    "musicbox": 10, "vibraphone": 11, "marimba": 12, "xylophone": 13, "organ": 19,
    "reedorgan": 20, "accordion": 21, "nylon": 24, "acbass": 32, "fingerbass": 33,
    "cello": 42, "contrabass": 43, "tremolo": 44, "pizzicato": 45, "harp": 46, "timpani": 47,
    "strings": 48, "slowstrings": 49, "choir": 52, "oohs": 53, "trumpet": 56, "tuba": 58,
    "mutedtrumpet": 59, "horn": 60, "oboe": 68, "bassoon": 70, "clarinet": 71,
    "piccolo": 72, "flute": 73, "recorder": 74, "panflute": 75, "whistle": 78,
    "ocarina": 79, "warmpad": 89, "choirpad": 91, "bowedpad": 92, "halopad": 94,
    "sweeppad": 95, "kalimba": 108, "tinklebell": 112, "woodblock": 115, "taiko": 116,
    "melodictom": 117, "reversecymbal": 119, "breath": 121, "seashore": 122,
    "applause": 126,
}
KIT_STANDARD, KIT_ROOM, KIT_BRUSH = 0, 8, 40
DRUM = {
    "kick": 36, "kick2": 35, "stick": 37, "snare": 38, "clap": 39, "snare2": 40,
    "lowtom": 41, "hat": 42, "midtom": 45, "pedal": 44, "openhat": 46, "hitom": 48,
    "crash": 49, "ride": 51, "ridebell": 53, "tamb": 54, "splash": 55, "cowbell": 56,
    "bongohi": 60, "bongolo": 61, "congahi": 63, "congalo": 64, "cabasa": 69, "maracas": 70,
    "whistle": 72, "claves": 75, "woodhi": 76, "woodlo": 77, "triangle": 80,
    "opentriangle": 81, "shaker": 82, "belltree": 84, "castanets": 85,
}


def pitch(name):
    """'C4' is 60; accidentals '#' and 'b' follow the letter ('F#3', 'Bb4')."""
    letter, rest = name[0].upper(), name[1:]
    value = NOTE_NAMES[letter]
    while rest and rest[0] in "#b":
        value += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return value + 12 * (int(rest) + 1)


QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11), "m6": (0, 3, 7, 9), "6": (0, 4, 7, 9), "dim": (0, 3, 6),
    "dim7": (0, 3, 6, 9), "m7b5": (0, 3, 6, 10), "sus4": (0, 5, 7), "7sus4": (0, 5, 7, 10),
    "add9": (0, 4, 7, 14), "madd9": (0, 3, 7, 14), "aug": (0, 4, 8), "9": (0, 4, 7, 10, 14),
}


class Chord:
    """A chord symbol such as 'Dm', 'A7', 'Bbmaj7', 'Dm/C'."""

    def __init__(self, symbol):
        self.symbol = symbol
        body, _, bass = symbol.partition("/")
        n = 2 if len(body) > 1 and body[1] in "#b" else 1
        self.root = pitch(body[:n] + "0") % 12
        self.intervals = QUALITIES[body[n:]]
        self.pcs = [(self.root + i) % 12 for i in self.intervals]
        self.bass = pitch(bass + "0") % 12 if bass else self.root

    def fifth(self):
        return (self.root + self.intervals[2]) % 12

    def third(self):
        return (self.root + self.intervals[1]) % 12

    def essential(self):
        """Tones a voicing must hold: the third (or suspension) and any seventh or colour."""
        tones = {self.pcs[1]}
        tones.update(self.pcs[3:])
        return tones


def nearest(pc, near):
    """The pitch of pitch class `pc` closest to `near`."""
    base = near - ((near - pc) % 12)
    return base if near - base <= 6 else base + 12


def voice(chord, previous, low, high, count=4):
    """The voicing of `chord` in [low, high] that moves least from `previous`: smooth voice
    leading between chords the way a player would move their fingers."""
    candidates = [p for p in range(low, high + 1) if p % 12 in chord.pcs]
    best, best_cost = None, None
    for combo in itertools.combinations(candidates, count):
        pcs = {p % 12 for p in combo}
        if not chord.essential() <= pcs or len(pcs) < min(count, len(chord.pcs)) - 1:
            continue
        if combo[-1] - combo[0] > 19 or any(b - a < 2 for a, b in zip(combo, combo[1:])):
            continue
        if previous:
            cost = sum(abs(a - b) for a, b in zip(combo, previous))
        else:
            cost = abs(sum(combo) / count - (low + high) / 2)
        if best_cost is None or cost < best_cost:
            best, best_cost = combo, cost
    if best is None:
        raise ValueError(f"no voicing of {chord.symbol} in {low}..{high}")
    return list(best)


class Part:
    def __init__(self, song, name, program, channel, volume, pan, reverb, chorus, bank):
        self.song, self.name, self.program, self.channel = song, name, program, channel
        self.volume, self.pan, self.reverb, self.chorus, self.bank = (
            volume, pan, reverb, chorus, bank)
        self.notes = []  # (beat, beats, pitch, velocity)
        self.swing = 0.0
        self.rng = random.Random(name)

    def note(self, beat, beats, p, velocity=80):
        if isinstance(p, str):
            p = pitch(p)
        self.notes.append((beat, beats, p, max(1, min(127, int(velocity)))))

    def chord(self, beat, beats, pitches, velocity=70):
        for p in pitches:
            self.note(beat, beats, p, velocity)

    def phrase(self, beat, text, velocity=84, legato=0.95, beats_per_bar=None):
        """Plays 'A4:1.5 D5:.5 r:1 | ...' from `beat`; '|' checks that each bar is whole.
        '!' after a duration accents the note, '_' makes it short (staccato)."""
        bar = beats_per_bar or self.song.beats_per_bar
        t = beat
        for segment in text.split("|"):
            start = t
            for token in segment.split():
                name, _, length = token.partition(":")
                accent = length.endswith("!")
                short = length.endswith("_")
                beats = float(length.rstrip("!_"))
                if name != "r":
                    v = velocity + (12 if accent else 0) + self.rng.randint(-4, 4)
                    self.note(t, beats * (0.5 if short else legato), name, v)
                t += beats
            if segment.strip() and abs((t - start) - bar) > 1e-6:
                raise ValueError(f"{self.name}: bar at beat {start} lasts {t - start} beats: "
                                 f"{segment.strip()}")
        return t

    def pattern(self, beat, grid, lines, velocity=80):
        """Percussion from text rows: {'kick': 'x...x...'} with one character per `grid`
        beats; 'x' plays, 'X' accents, 'o' is soft."""
        for key, row in lines.items():
            for i, ch in enumerate(row.replace(" ", "")):
                if ch in "xXo":
                    v = velocity * {"x": 1.0, "X": 1.2, "o": 0.6}[ch]
                    self.note(beat + i * grid, grid, DRUM[key], v + self.rng.randint(-5, 5))


class Song:
    def __init__(self, title, bpm, beats_per_bar, bars):
        self.title, self.bpm, self.beats_per_bar, self.bars = title, bpm, beats_per_bar, bars
        self.parts = []

    @property
    def beats(self):
        return self.bars * self.beats_per_bar

    def seconds(self):
        return self.beats * 60.0 / self.bpm

    def part(self, name, program, channel, volume=100, pan=64, reverb=40, chorus=0, bank=0):
        if isinstance(program, str):
            program = GM[program]
        p = Part(self, name, program, channel, volume, pan, reverb, chorus, bank)
        self.parts.append(p)
        return p

    def bar(self, n):
        """The first beat of bar `n` (bars count from 1)."""
        return (n - 1) * self.beats_per_bar

    def midi(self, tail_beats):
        """A type-1 standard MIDI file. Every note ends by the loop point; the file runs
        `tail_beats` further so the synthesiser renders the release and reverb tail."""
        end = self.beats
        tracks = [self._tempo_track(end + tail_beats)]
        for part in self.parts:
            tracks.append(self._track(part, end))
        data = struct.pack(">4sIHHH", b"MThd", 6, 1, len(tracks), PPQ)
        for t in tracks:
            data += struct.pack(">4sI", b"MTrk", len(t)) + t
        return data

    def _tempo_track(self, end_beat):
        tempo = round(60_000_000 / self.bpm)
        events = [(0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                  (0, b"\xff\x58\x04" + bytes([max(1, round(self.beats_per_bar)), 2, 24, 8])),
                  (round(end_beat * PPQ), b"\xff\x01\x04tail")]
        return _encode(events)

    def _track(self, part, end):
        ch = part.channel
        events = [(0, b"\xff\x03" + _vlq(len(part.name)) + part.name.encode()),
                  (0, bytes([0xB0 | ch, 0, part.bank])),
                  (0, bytes([0xC0 | ch, part.program])),
                  (0, bytes([0xB0 | ch, 7, part.volume])),
                  (0, bytes([0xB0 | ch, 10, part.pan])),
                  (0, bytes([0xB0 | ch, 91, part.reverb])),
                  (0, bytes([0xB0 | ch, 93, part.chorus]))]
        for beat, beats, p, v in part.notes:
            on = _swung(beat, part.swing)
            off = min(_swung(beat + beats, part.swing), end)
            if on >= end or off <= on:
                raise ValueError(f"{part.name}: note {p} at beat {beat} lies past the loop")
            events.append((round(on * PPQ), bytes([0x90 | ch, p, v])))
            events.append((round(off * PPQ) - 1, bytes([0x80 | ch, p, 0])))
        return _encode(events)


def _swung(beat, swing):
    """Delays off-beat eighths by `swing` of an eighth (0 straight, 1/3 triplet feel)."""
    whole = int(beat)
    frac = beat - whole
    if swing and abs(frac - 0.5) < 1e-9:
        return whole + 0.5 + swing * 0.5
    return beat


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def _encode(events):
    # Note-offs sort before note-ons at the same tick so repeated notes retrigger cleanly.
    events = sorted(events, key=lambda e: (e[0], 0 if e[1][0] & 0xF0 == 0x80 else 1))
    out, now = b"", 0
    for tick, data in events:
        out += _vlq(tick - now) + data
        now = tick
    return out + b"\x00\xff\x2f\x00"


# Accompaniment figures shared by the scores.

def progression(song, first_bar, bars):
    """Chord symbols per bar ('Gm A7' splits the bar) as (beat, beats, Chord) spans."""
    spans = []
    for i, text in enumerate(bars.split("|")):
        symbols = text.split()
        length = song.beats_per_bar / len(symbols)
        for j, s in enumerate(symbols):
            spans.append((song.bar(first_bar + i) + j * length, length, Chord(s)))
    return spans


def pad(part, spans, low, high, velocity=60, count=4):
    voicing = None
    for beat, beats, chord in spans:
        voicing = voice(chord, voicing, low, high, count)
        part.chord(beat, beats * 0.98, voicing, velocity)
    return voicing


def comp(part, spans, low, high, hits, velocity=64, count=3):
    """Chords struck at `hits` (beat offsets, lengths) inside each span."""
    voicing = None
    for beat, beats, chord in spans:
        voicing = voice(chord, voicing, low, high, count)
        for offset, length in hits:
            if offset < beats:
                part.chord(beat + offset, length, voicing, velocity + part.rng.randint(-4, 4))


def arpeggio(part, spans, low, high, order, step, velocity=60, count=4, hold=1.0):
    """Broken chords: `order` indexes the voicing (0 lowest) every `step` beats."""
    voicing = None
    for beat, beats, chord in spans:
        voicing = voice(chord, voicing, low, high, count)
        n = int(round(beats / step))
        for i in range(n):
            idx = order[i % len(order)]
            p = voicing[idx % count] + 12 * (idx // count)
            accent = 8 if i == 0 else 0
            part.note(beat + i * step, step * hold, p, velocity + accent +
                      part.rng.randint(-5, 5))


def bass_line(part, spans, low, style, velocity=86):
    """Bass under each span: 'root' holds, 'two' plays root then fifth, 'walk' walks in
    quarters towards the next chord, 'waltz' is one note per bar of three."""
    for i, (beat, beats, chord) in enumerate(spans):
        root = nearest(chord.bass, low + 6)
        fifth = nearest(chord.fifth(), root + 5)
        nxt = spans[(i + 1) % len(spans)][2]
        target = nearest(nxt.bass, root)
        if style == "root":
            part.note(beat, beats * 0.95, root, velocity)
        elif style == "waltz":
            part.note(beat, beats * 0.6, root, velocity)
        elif style == "two":
            half = beats / 2
            part.note(beat, half * 0.9, root, velocity)
            part.note(beat + half, half * 0.9, fifth if beats >= 4 else root, velocity - 8)
        elif style == "walk":
            n = int(beats)
            third = nearest(chord.third(), root + 4)
            line = [root, third, fifth][:max(n - 1, 1)]
            line += [target + (1 if target < line[-1] else -1)]
            for k in range(n):
                part.note(beat + k, 0.9, line[min(k, len(line) - 1)],
                          velocity - (0 if k == 0 else 10))
        else:
            raise ValueError(style)


def transpose(text, semitones):
    """A phrase moved by `semitones`, spelled with sharps."""
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    out = []
    for token in text.split():
        name, sep, length = token.partition(":")
        if sep and name != "r":
            p = pitch(name) + semitones
            name = f"{names[p % 12]}{p // 12 - 1}"
        out.append(name + sep + length)
    return " ".join(out)
