#!/usr/bin/env python3
"""Renders the scores in this folder to the Ogg Vorbis files the audio bundle ships.

    python3 assets/audio-source/render.py            # every track and effect
    python3 assets/audio-source/render.py lobby      # only these

FluidSynth with the FluidR3 General MIDI SoundFont plays each score; music loops are folded
(the release and reverb after the loop point are added onto the start, so the loop has no
gap and no click) and brought to the same loudness; effects start at their first sound and
peak below -1 dBFS. FluidSynth's output differs between versions, so the results are kept
under assets/ and renders.json records the digest of the sources each came from; the game's
tests check that digest against the sources as they are now."""

import array
import hashlib
import importlib
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
MUSIC = ["lobby", "game", "character", "scenario"]
MUSIC_LUFS = -16.0
MUSIC_QUALITY = "1"
EFFECT_QUALITY = "3"
EFFECT_PEAK_DB = -2.0  # sample peak; the encoded file's true peak stays under -1 dBTP
TAIL_SECONDS = 6.0
FLUIDSYNTH_OPTIONS = [
    "-o", "synth.reverb.room-size=0.62", "-o", "synth.reverb.damp=0.35",
    "-o", "synth.reverb.width=0.9", "-o", "synth.reverb.level=0.75",
    "-o", "synth.chorus.active=1", "-o", "synth.polyphony=512",
]

sys.path.insert(0, HERE)


def source_digest(sources):
    """SHA-256 of 'path\\nsha256(file)\\n' for each source: what the tests recompute."""
    text = ""
    for rel in sources:
        with open(os.path.join(ASSETS, rel), "rb") as f:
            text += f"{rel}\n{hashlib.sha256(f.read()).hexdigest()}\n"
    return hashlib.sha256(text.encode()).hexdigest()


def synthesise(midi_bytes, gain):
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "score.mid")
        raw = os.path.join(tmp, "out.raw")
        with open(mid, "wb") as f:
            f.write(midi_bytes)
        subprocess.run(["fluidsynth", "-n", "-i", "-q", "-r", str(RATE), "-g", str(gain),
                        "-F", raw, "-T", "raw", "-O", "float", "-E", "little",
                        *FLUIDSYNTH_OPTIONS, SOUNDFONT, mid], check=True,
                       stdout=subprocess.DEVNULL)
        samples = array.array("f")
        with open(raw, "rb") as f:
            samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def measure(samples):
    """(integrated LUFS, true peak dBTP) from ffmpeg's EBU R128 meter."""
    with tempfile.NamedTemporaryFile(suffix=".raw") as f:
        f.write(samples.tobytes())
        f.flush()
        return measure_file(["-f", "f32le", "-ar", str(RATE), "-ac", "2", "-i", f.name])


def measure_file(input_args):
    out = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", *input_args, "-af",
                          "ebur128=peak=true", "-f", "null", "-"],
                         capture_output=True, text=True, check=True).stderr
    summary = out[out.rindex("Summary:"):]
    lufs = float(re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1))
    return lufs, peak


def encode(samples, path, quality):
    """16-bit PCM (rounded, clipped) into Ogg Vorbis with a fixed stream serial."""
    pcm = array.array("h", (max(-32768, min(32767, round(x * 32767))) for x in samples))
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "-Q", "-q", quality, "--serial", "20", "-o", path, wav],
                       check=True)


def fold_loop(samples, loop_frames):
    """The first `loop_frames` frames with everything after them added back onto the start."""
    n = loop_frames * 2
    out = samples[:n]
    if len(out) < n:
        out.extend([0.0] * (n - len(out)))
    tail = samples[n:]
    for i in range(min(len(tail), n)):
        out[i] += tail[i]
    return out


def scale(samples, gain):
    return array.array("f", (x * gain for x in samples))


def render_music(name):
    song = importlib.import_module(name).score()
    frames = round(song.seconds() * RATE)
    tail_beats = math.ceil(TAIL_SECONDS * song.bpm / 60)
    samples = fold_loop(synthesise(song.midi(tail_beats), 0.5), frames)
    lufs, _ = measure(samples)
    samples = scale(samples, 10 ** ((MUSIC_LUFS - lufs) / 20))
    lufs, peak = measure(samples)
    if peak > -1.0:
        raise SystemExit(f"{name}: true peak {peak} dBTP at {lufs} LUFS; lower the loud part")
    rel = f"bundles/audio/music/{name}.ogg"
    encode(samples, os.path.join(ASSETS, rel), MUSIC_QUALITY)
    lufs, peak = measure_file(["-i", os.path.join(ASSETS, rel)])
    return rel, [f"audio-source/{m}" for m in ("music.py", f"{name}.py", "render.py")], {
        "bpm": song.bpm, "beatsPerBar": song.beats_per_bar, "bars": song.bars,
        "loopFrames": frames, "seconds": round(frames / RATE, 3),
        "lufs": lufs, "truePeak": peak}


def trim_effect(samples, longest):
    """Starts at the first sound (a 1 ms fade-in from there) and fades out over 60 ms once
    it has fallen 46 dB below its peak."""
    peak = max(abs(x) for x in samples) or 1.0
    frames = len(samples) // 2
    level = [max(abs(samples[2 * i]), abs(samples[2 * i + 1])) for i in range(frames)]
    first = next(i for i in range(frames) if level[i] > peak * 0.01)
    last = max(i for i in range(frames) if level[i] > peak * 0.005)
    first = max(0, first - 22)
    end = min(frames, last + int(0.06 * RATE), first + longest)
    out = samples[first * 2:end * 2]
    n = len(out) // 2
    fade_in, fade_out = 44, min(int(0.06 * RATE), n // 2)
    for i in range(n):
        g = 1.0
        if i < fade_in:
            g = i / fade_in
        if i >= n - fade_out:
            g *= (n - i) / fade_out
        out[2 * i] *= g
        out[2 * i + 1] *= g
    return out


def render_effect(name):
    import effects
    song = effects.EFFECTS[name]()
    samples = trim_effect(synthesise(song.midi(4), 0.5), round((song.seconds() + 0.2) * RATE))
    peak = max(abs(x) for x in samples)
    gain = 10 ** (EFFECT_PEAK_DB / 20) / peak
    rel = f"bundles/audio/sfx/{name}.ogg"
    path = os.path.join(ASSETS, rel)
    for _ in range(4):
        encode(scale(samples, gain), path, EFFECT_QUALITY)
        lufs, true_peak = measure_file(["-i", path])
        if true_peak <= -1.1:
            break
        gain *= 10 ** ((-1.3 - true_peak) / 20)
    return rel, [f"audio-source/{m}" for m in ("music.py", "effects.py", "render.py")], {
        "seconds": round(len(samples) / 2 / RATE, 3), "lufs": lufs, "truePeak": true_peak}


def main(names):
    import effects
    all_names = MUSIC + sorted(effects.EFFECTS)
    names = names or all_names
    unknown = [n for n in names if n not in all_names]
    if unknown:
        raise SystemExit(f"unknown score {unknown}; known: {' '.join(all_names)}")
    manifest_path = os.path.join(HERE, "renders.json")
    manifest = {}
    if os.path.exists(manifest_path):
        with open(manifest_path) as f:
            manifest = json.load(f)["renders"]
    version = subprocess.run(["fluidsynth", "--version"], capture_output=True,
                             text=True).stdout.splitlines()[0]
    for name in names:
        rel, sources, facts = (render_music if name in MUSIC else render_effect)(name)
        with open(os.path.join(ASSETS, rel), "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        manifest[rel] = {"sources": sources, "sourceDigest": source_digest(sources),
                         "sha256": digest, "renderer": version,
                         "soundfont": os.path.basename(SOUNDFONT), **facts}
        print(f"{rel}: {json.dumps(facts)}")
    with open(manifest_path, "w") as f:
        json.dump({"renders": dict(sorted(manifest.items()))}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1:])
