"""Effects played by the SoundFont's instruments and percussion. Each is a tiny score at 120
beats per minute (a beat is half a second); render.py trims it to its first sound and sets
its peak. The effects that stay synthesised are the .sound.json recipes in the bundle."""

from music import Song, KIT_STANDARD


def _song(beats, *parts):
    s = Song("effect", 120, beats, 1)
    made = [s.part(name, program, ch, volume=110, reverb=reverb, bank=bank)
            for ch, (name, program, reverb, bank) in enumerate(parts)]
    return s, made


def _kit(s, reverb=20):
    return s.part("kit", KIT_STANDARD, 9, volume=120, reverb=reverb)


def throw():
    # Air past the knife: breath noise rising over a short reversed cymbal.
    s, (breath, cymbal) = _song(0.7, ("breath", "breath", 10, 0),
                                ("cymbal", "reversecymbal", 10, 0))
    breath.note(0, 0.5, "C6", 120)
    breath.note(0.05, 0.45, "G6", 100)
    cymbal.note(0, 0.6, "C6", 90)
    return s


def death_zombie_0():
    # The knife's thud, then a short comic groan falling away.
    s, (bassoon,) = _song(2, ("groan", "bassoon", 20, 0))
    kit = _kit(s)
    for key, v in (("lowtom", 120), ("kick", 127), ("woodlo", 90)):
        kit.note(0, 0.3, {"lowtom": 41, "kick": 36, "woodlo": 77}[key], v)
    bassoon.phrase(0.15, "D3:.35 A2:.9 r:.6", velocity=100, beats_per_bar=1.85)
    return s


def death_zombie_1():
    s, (tuba,) = _song(2, ("groan", "tuba", 20, 0))
    kit = _kit(s)
    for p, v in ((41, 120), (36, 127), (77, 80)):
        kit.note(0, 0.3, p, v)
    tuba.phrase(0.15, "G2:.35 D2:.5 C#2:.7 r:.3", velocity=104, beats_per_bar=1.85)
    return s


def balloon_pop():
    s = Song("effect", 120, 0.5, 1)
    kit = _kit(s, reverb=15)
    for p, v in ((39, 127), (37, 110), (76, 100)):
        kit.note(0, 0.2, p, v)
    return s


def attendance_stamp():
    # A rubber stamp pressed down firmly, then a little bell: the day is counted.
    s, (glock,) = _song(2, ("bell", "glockenspiel", 40, 0))
    kit = _kit(s, reverb=15)
    for p, v in ((36, 127), (41, 110), (77, 110), (40, 70)):
        kit.note(0, 0.25, p, v)
    glock.note(0.3, 0.9, "G6", 90)
    glock.note(0.3, 0.9, "C7", 80)
    return s


def shop_purchase():
    s, (glock, celesta) = _song(2, ("glock", "glockenspiel", 40, 0), ("celesta", "celesta", 40, 0))
    kit = _kit(s, reverb=30)
    glock.note(0, 0.15, "B5", 110)
    glock.note(0.16, 1.2, "E6", 120)
    celesta.note(0.16, 1.2, "E5", 100)
    celesta.note(0.16, 1.2, "B5", 90)
    kit.note(0.16, 1.0, 81, 80)
    return s


def win():
    s, (trumpet, xylo, horns) = _song(3, ("trumpet", "trumpet", 40, 0), ("xylo", "xylophone", 40, 0),
                                      ("horns", "horn", 50, 0))
    kit = _kit(s, reverb=40)
    line = "C5:.2 E5:.2 G5:.2 C6:.2 G5:.2 C6:1.6 r:.4"
    trumpet.phrase(0, line, velocity=104, beats_per_bar=3, legato=0.9)
    xylo.phrase(0, line, velocity=96, beats_per_bar=3, legato=0.9)
    horns.chord(1.0, 1.6, [60, 64, 67], 90)
    kit.note(1.0, 1.0, 49, 100)
    kit.note(0.0, 0.1, 38, 70)
    kit.note(0.8, 0.1, 38, 90)
    return s


def fail_0():
    # The sad trombone of a muted trumpet and tuba: wah, wah, waaah.
    s, (mute, tuba) = _song(4, ("mute", "mutedtrumpet", 40, 0), ("tuba", "tuba", 30, 0))
    mute.phrase(0, "D5:.66 C#5:.67 C5:1.8 r:.87", velocity=100, beats_per_bar=4)
    tuba.phrase(0, "D3:.66 C#3:.67 C3:1.8 r:.87", velocity=90, beats_per_bar=4)
    return s


def death_character():
    s, (bassoon, pizz) = _song(3, ("bassoon", "bassoon", 40, 0), ("pizz", "pizzicato", 40, 0))
    bassoon.phrase(0, "G4:.4 F#4:.4 F4:.4 D4:1.2 r:.6", velocity=100, beats_per_bar=3)
    pizz.note(1.2, 0.5, "D3", 100)
    return s


def death_grand():
    s, (clarinet, harp) = _song(3, ("clarinet", "clarinet", 50, 0), ("harp", "harp", 50, 0))
    clarinet.phrase(0, "E5:.3 C5:.3 G4:1.2 r:1.2", velocity=96, beats_per_bar=3)
    harp.note(0.6, 1.2, "C4", 90)
    return s


def _jingle(program, line, beats, velocity=100, chord=None, reverb=45):
    s, (lead,) = _song(beats, ("lead", program, reverb, 0))
    lead.phrase(0, line, velocity=velocity, beats_per_bar=beats, legato=0.9)
    if chord:
        pad = s.part("pad", chord[0], 1, volume=100, reverb=reverb)
        pad.chord(chord[1], chord[2], chord[3], 80)
    return s


EFFECTS = {
    "throw": throw,
    "death_zombie_0": death_zombie_0,
    "death_zombie_1": death_zombie_1,
    "balloon_pop": balloon_pop,
    "attendance_stamp": attendance_stamp,
    "shop_purchase": shop_purchase,
    "win": win,
    "fail_0": fail_0,
    "death_character": death_character,
    "death_grand": death_grand,
    "enter_angler": lambda: _jingle("bassoon", "G3:.3 E3:.6 r:.6", 1.5),
    "win_angler": lambda: _jingle("marimba", "G4:.25 B4:.25 D5:.25 G5:1 r:.75", 2.5,
                                  chord=("acbass", .75, .9, [43])),
    "enter_idol": lambda: _jingle("glockenspiel", "E6:.12 G6:.12 C7:.8 r:.46", 1.5),
    "win_idol": lambda: _jingle("celesta", "G5:.17 B5:.17 D6:.17 G6:1 r:.99", 2.5,
                                chord=("glockenspiel", .51, 1, [91, 95, 98])),
    "enter_nurse": lambda: _jingle("vibraphone", "E5:.38 C5:.9 r:.22", 1.5),
    "win_nurse": lambda: _jingle("vibraphone", "C5:.2 E5:.2 G5:.2 E5:.2 C6:1 r:.7", 2.5,
                                 chord=("flute", .8, 1, [72])),
    "win_baseballboy": lambda: _jingle("trumpet", "C5:.15 E5:.15 G5:.15 C6:.9 r:.65", 2,
                                       chord=("tuba", .45, .8, [48])),
}
