"""Stage: a lively, tiptoeing march in G minor. Xylophone over pizzicato and tuba; halfway
it turns to B-flat major with a clarinet tune, a little haunted organ and tom-toms, then the
march comes back with marimba and strings. 48 bars at 138 beats per minute."""

from music import Song, KIT_STANDARD, progression, pad, comp, bass_line, transpose


def score():
    s = Song("Game", 138, 4, 48)
    xylo = s.part("xylophone", "xylophone", 0, volume=127, pan=50, reverb=45)
    marimba = s.part("marimba", "marimba", 1, volume=80, pan=78, reverb=40)
    pizz = s.part("pizzicato", "pizzicato", 2, volume=76, pan=84, reverb=50)
    tuba = s.part("tuba", "tuba", 3, volume=90, pan=60, reverb=30)
    clarinet = s.part("clarinet", "clarinet", 4, volume=80, pan=44, reverb=50)
    organ = s.part("organ", "organ", 5, volume=54, pan=64, reverb=70)
    strings = s.part("strings", "strings", 6, volume=66, pan=70, reverb=70)
    bassoon = s.part("bassoon", "bassoon", 7, volume=84, pan=36, reverb=40)
    drums = s.part("drums", KIT_STANDARD, 9, volume=92, pan=64, reverb=35)

    a = ("Gm | Gm | Cm | D7 | Gm | Eb | Cm D7 | Gm | "
         "Gm | Eb | Am7b5 | D7 | Gm | Cm | D7 | Gm")
    a1 = progression(s, 1, a)
    b1 = progression(s, 17, "Bb | Gm | Eb | F7 | Bb | Gm | Cm7 F7 | Bb")
    b2 = progression(s, 25, "Eb | Ebm | Bb | G7 | Cm | F7 | D7 | D7")
    a3 = progression(s, 33, a.rsplit("|", 1)[0] + "| Gm D7")

    tune = ("G5:.5_ r:.5 D5:.5_ G5:.5_ Bb5:.5 A5:.5 G5:.5 D5:.5 | "
            "Eb5:.5 D5:.5 C#5:.5 D5:.5 Bb4:1 G4:1 | "
            "C5:.5_ r:.5 Eb5:.5_ G5:.5_ C6:1! Bb5:.5 G5:.5 | "
            "A5:.5 F#5:.5 D5:.5 F#5:.5 A5:1! r:1 | "
            "G5:.5_ r:.5 D5:.5_ G5:.5_ Bb5:.5 A5:.5 G5:.5 Bb5:.5 | "
            "G5:.5 F5:.5 Eb5:.5 D5:.5 Eb5:1 G5:1 | "
            "Eb5:.5 D5:.5 C5:.5 Eb5:.5 D5:.5 C5:.5 A4:.5 F#4:.5 | "
            "G4:1 D5:.5_ D5:.5_ G5:1! r:1 | "
            "Bb5:.5_ r:.5 A5:.5 Bb5:.5 G5:1 D5:1 | "
            "Eb5:.5 F5:.5 G5:.5 Bb5:.5 Eb6:1! D6:.5 Bb5:.5 | "
            "C6:.5 A5:.5 Eb5:.5 A5:.5 G5:1 Eb5:1 | "
            "D5:.5 F#5:.5 A5:.5 C6:.5 Bb5:.5 A5:.5 F#5:.5 D5:.5 | "
            "G5:1 Bb5:.5 G5:.5 D5:1 G4:1 | "
            "Eb5:1 G5:.5 Eb5:.5 C5:1 r:1 | "
            "F#5:.5 G5:.5 A5:.5 Bb5:.5 C6:.5 Bb5:.5 A5:.5 F#5:.5 | ")
    xylo.phrase(s.bar(1), tune + "G5:1! D5:1 G4:1 r:1", velocity=108, legato=0.8)
    xylo.phrase(s.bar(33), tune + "G5:1! D5:1 F#5:1 A5:1", velocity=110, legato=0.8)
    marimba.phrase(s.bar(33), transpose(tune + "G5:1 D5:1 F#5:1 A5:1", -12), velocity=70,
                   legato=0.8)

    clarinet.phrase(s.bar(17),
                    "D5:1.5 C5:.5 Bb4:1 F4:1 | G4:.5 A4:.5 Bb4:.5 D5:.5 G5:2 | "
                    "G5:1 F5:.5 Eb5:.5 Bb4:1 G4:1 | A4:1 C5:1 Eb5:1 F5:1 | "
                    "D5:1.5 C5:.5 Bb4:1 D5:1 | Bb4:.5 C5:.5 D5:.5 F5:.5 G5:1.5 A5:.5 | "
                    "Bb5:1 G5:1 A5:1 F5:1 | Bb5:2 r:1 F5:1 | "
                    "G5:1.5 F5:.5 Eb5:1 Bb4:1 | Gb5:1.5 F5:.5 Eb5:1 Bb4:1 | "
                    "F5:1 D5:1 Bb4:1 D5:1 | B4:1 D5:1 F5:1 G5:1 | "
                    "Eb5:1.5 D5:.5 C5:1 G4:1 | A4:.5 Bb4:.5 C5:.5 Eb5:.5 F5:2 | "
                    "F#5:1 A5:1 F#5:1 D5:1 | C5:1 A4:1 F#4:1 D4:.5 r:.5", velocity=84)
    # Xylophone answers at the ends of the clarinet's phrases.
    for bar, text in ((20, "r:2 F5:.5_ G5:.5_ A5:.5_ C6:.5_"), (24, "r:2 D6:.5_ C6:.5_ Bb5:.5_ F5:.5_"),
                      (28, "r:2 G5:.5_ F5:.5_ D5:.5_ B4:.5_"), (32, "r:2 D6:.5_ A5:.5_ F#5:.5_ D5:.5_")):
        xylo.phrase(s.bar(bar), text, velocity=96)
    # The bassoon sneaks a low countermelody under the return of the march.
    bassoon.phrase(s.bar(41),
                   "G3:2 Bb3:2 | G3:2 Eb3:2 | C3:2 Eb3:2 | D3:2 F#3:2 | "
                   "G3:1 A3:1 Bb3:2 | C4:2 Eb3:2 | D3:1 F#3:1 A3:1 C4:1 | Bb3:2 A3:2",
                   velocity=74)

    # Harmony: pizzicato after-beats, organ and strings held.
    comp(pizz, a1, 55, 72, [(1, 0.3), (3, 0.3)], velocity=72)
    comp(pizz, b1 + b2, 55, 74, [(1, 0.3), (2.5, 0.3), (3, 0.3)], velocity=68)
    comp(pizz, a3, 55, 72, [(1, 0.3), (3, 0.3)], velocity=72)
    pad(organ, b1 + b2, 55, 76, velocity=58)
    pad(strings, a1[8:], 55, 74, velocity=46)
    pad(strings, a3, 55, 76, velocity=56)

    bass_line(tuba, a1, 36, "two", velocity=92)
    bass_line(tuba, b1 + b2, 36, "walk", velocity=88)
    bass_line(tuba, a3, 36, "two", velocity=92)

    march = {"kick": "x...x...", "snare": "..x...x.", "hat": "xxxxxxxx"}
    toms = {"kick": "x...x...", "lowtom": "x..x..x.", "midtom": "...x....", "hat": "o.o.o.o.",
            "tamb": "..x...x."}
    for bar in range(1, 49):
        rows = toms if 17 <= bar <= 32 else march
        if bar % 8 == 0:
            rows = {**rows, "snare": "..x.xxXX"}
        if bar in (1, 17, 33):
            rows = {**rows, "crash": "x......."}
        drums.pattern(s.bar(bar), 0.5, rows, velocity=70)
    return s
