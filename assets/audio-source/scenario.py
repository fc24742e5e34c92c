"""Story scenes: a soft lullaby in A minor. A music box over piano and a warm pad; halfway
strings and a flute carry it into C major, and a gentle B-flat colours the way home.
32 bars at 76 beats per minute."""

from music import Song, KIT_BRUSH, progression, pad, arpeggio, bass_line


def score():
    s = Song("Scenario", 76, 4, 32)
    musicbox = s.part("musicbox", "musicbox", 0, volume=120, pan=56, reverb=80)
    piano = s.part("piano", "piano", 1, volume=100, pan=72, reverb=70)
    warm = s.part("pad", "warmpad", 2, volume=62, pan=64, reverb=80)
    cello = s.part("cello", "cello", 3, volume=84, pan=50, reverb=70)
    strings = s.part("strings", "slowstrings", 4, volume=86, pan=70, reverb=85)
    flute = s.part("flute", "flute", 5, volume=80, pan=40, reverb=80)
    harp = s.part("harp", "harp", 6, volume=70, pan=90, reverb=70)
    drums = s.part("drums", KIT_BRUSH, 9, volume=95, pan=64, reverb=60)

    a1 = progression(s, 1, "Am | F | C | G | Am | F | Dm | E7")
    a2 = progression(s, 9, "Am | F | C | G | F | Dm | Esus4 | E7")
    b1 = progression(s, 17, "F | G | Em | Am | Dm | G | Cmaj7 | E7")
    b2 = progression(s, 25, "F | G | Em | Am | Dm7 | Bb | Esus4 | E")

    musicbox.phrase(s.bar(1),
                    "A4:1 C5:1 E5:2 | F5:1.5 E5:.5 C5:2 | G4:1 C5:1 E5:1 G5:1 | D5:2 B4:2 | "
                    "A4:1 C5:1 E5:1 A5:1 | A5:1.5 G5:.5 F5:2 | F5:1 E5:1 D5:1 A4:1 | "
                    "B4:2 G#4:2 | "
                    "A4:1 C5:1 E5:2 | F5:1 A5:1 C6:2 | B5:1.5 A5:.5 G5:2 | D5:2 G5:2 | "
                    "A5:1.5 G5:.5 F5:1 C5:1 | D5:1 F5:1 A5:2 | A5:2 B5:2 | G#5:2 r:2",
                    velocity=84)
    strings.phrase(s.bar(17),
                   "A5:2 C6:1 A5:1 | B5:2 G5:2 | G5:1.5 E5:.5 B4:2 | C5:1 E5:1 A5:2 | "
                   "F5:1.5 E5:.5 D5:1 F5:1 | G5:2 D5:2 | E5:1 G5:1 B5:2 | B5:1.5 A5:.5 G#5:2",
                   velocity=70)
    flute.phrase(s.bar(25),
                 "A5:1 G5:1 F5:1 C5:1 | D5:1 G5:1 B5:2 | B5:1 G5:1 E5:2 | E5:1 A5:1 C6:2 | "
                 "C6:1.5 A5:.5 F5:2 | F5:1 D5:1 Bb4:2 | A4:2 B4:2 | G#4:2 B4:2", velocity=72)
    # The music box comes back softly over the flute's last phrase.
    musicbox.phrase(s.bar(29), "r:2 A5:1 C6:1 | r:2 D6:1 F6:1 | r:2 E6:2 | r:4", velocity=56)

    arpeggio(piano, a1 + a2, 45, 69, [0, 2, 3, 1, 3, 2, 3, 1], 0.5, velocity=48, hold=1.6)
    arpeggio(harp, b1 + b2, 48, 76, [0, 1, 2, 3, 4, 3, 2, 1], 0.5, velocity=48)
    pad(warm, a1 + a2 + b1 + b2, 52, 72, velocity=54)
    pad(strings, b2, 50, 67, velocity=38, count=3)
    bass_line(cello, a1 + a2, 36, "root", velocity=70)
    bass_line(cello, b1 + b2, 36, "two", velocity=70)

    hush = {"kick2": "o.......", "maracas": "..o...o.", "snare": "....o..."}
    lift = {"kick2": "x...o...", "maracas": "o.o.o.o.", "snare": "....o...",
            "triangle": "x......."}
    for bar in range(1, 33):
        rows = lift if bar > 16 else hush
        if bar % 8 == 0:
            rows = {**rows, "belltree": "x......."}
        drums.pattern(s.bar(bar), 0.5, rows, velocity=62)
    return s
