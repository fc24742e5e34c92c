"""Character screen: a warm waltz in F major. Flute over nylon guitar and strings; halfway an
oboe takes the tune into D minor, then the flute returns with glockenspiel and the oboe
singing along. 48 bars of three at 96 beats per minute."""

from music import Song, KIT_STANDARD, progression, pad, comp, arpeggio, bass_line, transpose


def score():
    s = Song("Character", 96, 3, 48)
    flute = s.part("flute", "flute", 0, volume=94, pan=52, reverb=70)
    oboe = s.part("oboe", "oboe", 1, volume=88, pan=74, reverb=65)
    guitar = s.part("guitar", "nylon", 2, volume=92, pan=40, reverb=55)
    bass = s.part("bass", "acbass", 3, volume=100, pan=64, reverb=35)
    strings = s.part("strings", "slowstrings", 4, volume=74, pan=70, reverb=80)
    glock = s.part("glockenspiel", "glockenspiel", 5, volume=100, pan=90, reverb=70)
    harp = s.part("harp", "harp", 6, volume=74, pan=96, reverb=60)
    drums = s.part("drums", KIT_STANDARD, 9, volume=76, pan=64, reverb=45)

    a_chords = ("F | F | Bb | F | Dm | Gm | C7 | F | "
                "F | A7 | Dm | Bb | Gm | C7 | F | C7")
    a1 = progression(s, 1, a_chords)
    b = progression(s, 17, "Dm | Dm/C | Bb | A7 | Gm | Dm | E7 | A7 | "
                           "Dm | F | Gm | A7 | Bb | Gm7 | C | C7")
    a3 = progression(s, 33, a_chords)

    tune = ("F5:1 A5:1 | G5:2 F5:1 | D5:1 F5:1 Bb5:1 | A5:2 r:1 | "
            "A5:1.5 G5:.5 F5:1 | D5:1 G5:1 Bb5:1 | A5:1 G5:1 E5:1 | F5:3 | "
            "C5:1 F5:1 A5:1 | C#6:1.5 Bb5:.5 A5:1 | D6:2 A5:1 | Bb5:1 A5:1 G5:1 | "
            "G5:1.5 F5:.5 E5:1 | E5:1 G5:1 Bb5:1 | A5:2 F5:1 | E5:1 G5:1 C5:1")
    flute.phrase(s.bar(1), "C5:1 " + tune, velocity=80)
    flute.phrase(s.bar(33), "A5:1 F5:1 C5:1 | " + tune.split("|", 1)[1], velocity=84)
    glock.phrase(s.bar(33), transpose("A5:1 F5:1 C5:1 | " + tune.split("|", 1)[1], 12)
                 .split("|")[0], velocity=80, beats_per_bar=3)
    glock.phrase(s.bar(41), transpose("C5:1 F5:1 A5:1 | C#6:1.5 Bb5:.5 A5:1 | D6:2 A5:1 | "
                                      "Bb5:1 A5:1 G5:1", 12), velocity=76)

    oboe.phrase(s.bar(17),
                "A4:1 D5:1 E5:1 | F5:2 E5:1 | D5:1.5 C5:.5 Bb4:1 | A4:1 C#5:1 E5:1 | "
                "G5:1.5 F5:.5 D5:1 | F5:1 E5:1 D5:1 | B4:1 D5:1 G#4:1 | A4:3 | "
                "D5:1 F5:1 A5:1 | C6:1.5 A5:.5 F5:1 | Bb5:1 G5:1 D5:1 | C#5:1 E5:1 A5:1 | "
                "D6:1.5 C6:.5 Bb5:1 | A5:1 G5:1 F5:1 | E5:1.5 F5:.5 G5:1 | "
                "E5:1 G5:1 Bb5:1", velocity=80)
    # In the last part the oboe sings a third or sixth under the flute's long notes.
    oboe.phrase(s.bar(33),
                "F4:3 | A4:3 | F4:3 | C5:3 | F4:3 | Bb4:3 | Bb4:3 | A4:3 | "
                "A4:3 | E4:3 | F4:3 | D4:3 | Bb4:3 | G4:3 | C5:3 | Bb4:3", velocity=60,
                legato=0.9)

    # Waltz accompaniment: bass on one, guitar on two and three; harp rolls in the middle.
    bass_line(bass, a1 + b + a3, 36, "waltz", velocity=88)
    comp(guitar, a1, 52, 67, [(1, 0.7), (2, 0.7)], velocity=62)
    comp(guitar, b, 52, 67, [(1, 0.45), (1.5, 0.45), (2, 0.7)], velocity=58)
    comp(guitar, a3, 52, 67, [(1, 0.7), (2, 0.7)], velocity=62)
    arpeggio(harp, b, 53, 77, [0, 1, 2, 3, 2, 1], 0.5, velocity=50)
    pad(strings, a1[8:], 53, 72, velocity=42)
    pad(strings, b, 53, 72, velocity=50)
    pad(strings, a3, 53, 74, velocity=50)

    light = {"kick2": "o.....", "shaker": ".o.o.o", "triangle": "x....."}
    fuller = {"kick2": "x.....", "shaker": "oxoxox", "stick": "..x.x.", "triangle": "x....."}
    for bar in range(1, 49):
        rows = fuller if 17 <= bar <= 40 else light
        if bar % 2 == 0:
            rows = {k: v for k, v in rows.items() if k != "triangle"}
        if bar % 8 == 0:
            rows = {**rows, "belltree": "....x."}
        drums.pattern(s.bar(bar), 0.5, rows, velocity=62)
    return s
