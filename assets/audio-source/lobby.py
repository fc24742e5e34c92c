"""Lobby: a calm moonlit tune in D minor, softly swung. Celesta over harp in the first half;
the second half turns to F major with clarinet, vibraphone and strings, then the celesta
comes home. 40 bars at 92 beats per minute."""

from music import Song, KIT_BRUSH, progression, pad, comp, arpeggio, bass_line, transpose


def score():
    s = Song("Lobby", 92, 4, 40)
    celesta = s.part("celesta", "celesta", 0, volume=122, pan=54, reverb=70)
    harp = s.part("harp", "harp", 1, volume=84, pan=80, reverb=60)
    bass = s.part("bass", "acbass", 2, volume=104, pan=64, reverb=30)
    clarinet = s.part("clarinet", "clarinet", 3, volume=84, pan=48, reverb=60)
    vibes = s.part("vibes", "vibraphone", 4, volume=76, pan=84, reverb=60)
    strings = s.part("strings", "slowstrings", 5, volume=70, pan=64, reverb=80)
    flute = s.part("flute", "flute", 6, volume=90, pan=40, reverb=70)
    drums = s.part("drums", KIT_BRUSH, 9, volume=100, pan=64, reverb=40)
    for p in (celesta, harp, bass, clarinet, vibes, flute):
        p.swing = 1 / 3

    a1 = progression(s, 1, "Dm | Bb | Gm6 | A7 | Dm | Bb | Gm A7 | Dm")
    a2 = progression(s, 9, "Dm | Bb | Gm6 | A7 | Dm | Bb | Gm | C7")
    b1 = progression(s, 17, "F | Dm7 | Gm7 | C7 | F | Bbmaj7 | Em7b5 A7 | Dm")
    b2 = progression(s, 25, "Bbmaj7 | A7 | Dm | D7 | Gm | Eb | A7sus4 A7 | Dm")
    a3 = progression(s, 33, "Dm | Bb | Gm6 | A7 | Dm | Bb | Gm A7 | Dm A7")

    theme = ("A4:1.5 D5:.5 F5:1 E5:.5 D5:.5 | F5:1.5 D5:.5 Bb4:2 | "
             "G4:.5 Bb4:.5 D5:.5 E5:.5 G5:1 E5:1 | C#5:2 E5:1 A4:1 | "
             "A4:1.5 D5:.5 F5:1 A5:1 | G5:.5 F5:.5 D5:1 Bb4:1 D5:1 | "
             "Bb4:1 D5:1 C#5:1 E5:1 |")
    celesta.phrase(s.bar(1), theme + " D5:3 r:1", velocity=82)
    celesta.phrase(s.bar(9),
                   "D5:1.5 F5:.5 A5:1 G5:.5 F5:.5 | D5:1.5 Bb4:.5 F5:2 | "
                   "E5:.5 F5:.5 G5:.5 E5:.5 D5:1 Bb4:1 | A4:1 C#5:1 E5:1 G5:1 | "
                   "F5:1.5 E5:.5 D5:1 A4:1 | D5:.5 C5:.5 Bb4:1 D5:1 F5:1 | "
                   "G5:1.5 F5:.5 D5:1 Bb4:1 | C5:1 E5:1 G5:1 Bb5:1", velocity=84)
    clarinet.phrase(s.bar(17),
                    "A4:1.5 C5:.5 F5:1 E5:1 | D5:2 C5:1 A4:1 | Bb4:1.5 A4:.5 G4:1 F4:1 | "
                    "E4:1 G4:1 Bb4:1 C5:1 | A4:1.5 C5:.5 F5:1 A5:1 | A5:1.5 G5:.5 F5:1 D5:1 | "
                    "E5:1 G5:1 C#5:1 E5:1 | D5:3 r:1", velocity=80)
    flute.phrase(s.bar(25),
                 "D5:1.5 F5:.5 A5:2 | G5:1.5 E5:.5 C#5:2 | F5:1 E5:.5 D5:.5 A4:2 | "
                 "F#4:1 A4:1 C5:1 D5:1 | Bb4:1.5 D5:.5 G5:2 | G5:1 F5:.5 Eb5:.5 Bb4:2 | "
                 "D5:2 C#5:2 | D5:2 r:2", velocity=82)
    # The clarinet answers the flute a sixth below in the long notes.
    clarinet.phrase(s.bar(25),
                    "r:2 C5:2 | r:2 E4:2 | r:2 F4:2 | r:2 F#4:2 | r:2 Bb4:2 | r:2 G4:2 | "
                    "A4:2 G4:2 | F4:2 r:2", velocity=66)
    celesta.phrase(s.bar(33), theme + " D5:2 C#5:1 E5:1", velocity=84)
    flute.phrase(s.bar(33), transpose(theme + " D5:2 C#5:1 E5:1", 12), velocity=58)

    # Harmony: harp arpeggios in the outer sections, vibraphone and strings in the middle.
    arpeggio(harp, a1 + a2, 50, 72, [0, 1, 2, 3, 2, 1, 2, 1], 0.5, velocity=56)
    arpeggio(harp, a3, 50, 72, [0, 2, 1, 3, 4, 3, 2, 1], 0.5, velocity=58)
    comp(vibes, b1 + b2, 57, 76, [(0, 1.4), (2.5, 1.2)], velocity=54, count=4)
    pad(strings, a2[4:], 50, 70, velocity=40)
    pad(strings, b1 + b2, 50, 72, velocity=52)
    pad(strings, a3, 50, 70, velocity=44)

    bass_line(bass, a1 + a2, 38, "two", velocity=84)
    bass_line(bass, b1 + b2, 38, "walk", velocity=84)
    bass_line(bass, a3, 38, "two", velocity=84)

    drums.swing = 1 / 3
    swirl = {"snare": "o.......", "stick": "......x.", "kick": "x...o...", "pedal": "..x...x."}
    ride = {"ride": "x.xxx.xx", "pedal": "..x...x.", "kick": "x...o...", "snare": "....o..."}
    for bar in range(1, 17):
        fill = {**swirl, "stick": "..x.x.xx"} if bar % 8 == 0 else swirl
        drums.pattern(s.bar(bar), 0.5, fill, velocity=58)
    for bar in range(17, 33):
        fill = {**ride, "snare": "....o.xx"} if bar % 8 == 0 else ride
        drums.pattern(s.bar(bar), 0.5, fill, velocity=60)
    for bar in range(33, 41):
        drums.pattern(s.bar(bar), 0.5, swirl, velocity=60)
    return s
