/*
 * Turns a JSON recipe into the bytes of a WAV file. ParseSoundRecipe checks the ranges that the
 * synthesis relies on, so a recipe should pass through it before SynthesizeWav. Each voice is
 * rendered as one tone, or as one tone per note, and added into a shared buffer of doubles. Gain,
 * clipping and rounding to 16 bits come last, once all voices are summed.
 */
#include "engine/content/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/util/json_error.h"
#include "engine/util/json_record.h"

namespace engine {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A repeatable noise source (xorshift32): the same seed gives the same sound.
class Noise {
public:
    // Xorshift never leaves the state 0, so a zero seed would give a constant; it is replaced by
    // 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state runs from 1 to 2^32 - 1, so the result lies strictly between -1 and 1.
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// t runs from 0 to 1 over the tone. From 200 to 800 Hz, t = 0.5 gives 200 * 4^0.5 = 400 Hz, one
// octave up at half time. Both values must be above 0 for the ratio to work.
double Sweep(const std::vector<float>& values, double t) {
    if (values.size() == 1)
        return values[0];
    // Exponential: equal musical steps in equal time.
    return values[0] * std::pow(static_cast<double>(values[1]) / values[0], t);
}

// Only the fraction of phase counts, one cycle per whole number. The triangle rises from -1 at p =
// 0 to 1 at 0.5 and falls back. A name matching no branch becomes noise, so CheckVoice rejects
// unknown names beforehand.
double Wave(const std::string& wave, double phase, double duty, Noise& noise) {
    const double p = phase - std::floor(phase);
    if (wave == "sine")
        return std::sin(kTwoPi * p);
    if (wave == "square")
        return p < duty ? 1.0 : -1.0;
    if (wave == "saw")
        return 2 * p - 1;
    if (wave == "triangle")
        return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    return noise.Next();
}

void CheckVoice(const RecipeVoice& v, const std::string& where) {
    static const char* kWaves[] = {"sine", "square", "saw", "triangle", "noise"};
    if (std::find(std::begin(kWaves), std::end(kWaves), v.wave) == std::end(kWaves))
        throw std::runtime_error(where + ".wave: unknown wave \"" + v.wave +
                                 "\" (sine, square, saw, triangle or noise)");
    auto positive = [&](const std::vector<float>& values, const char* key, size_t min) {
        if (values.size() < min || values.size() > 2)
            throw std::runtime_error(where + "." + key + ": expected " +
                                     (min ? "one or two" : "up to two") + " frequencies");
        // Written as !(f > 0) so that NaN is refused as well.
        for (float f : values)
            if (!(f > 0))
                throw std::runtime_error(where + "." + key + ": frequencies must be above 0 Hz");
    };
    positive(v.freq, "freq", 1);
    positive(v.lowpass, "lowpass", 0);
    for (size_t i = 0; i < v.notes.size(); ++i)
        if (v.notes[i].size() < 3 || v.notes[i].size() > 4)
            throw std::runtime_error(
                where + ".notes[" + std::to_string(i) +
                "]: expected [beat, beats, midi] or [beat, beats, midi, gain]");
    if (v.start < 0 || v.length < 0 || v.attack < 0 || v.release < 0 || !(v.tempo > 0))
        throw std::runtime_error(where + ": start, length, attack and release may not be negative");
}

// Adds one tone of `voice` from `start` for `length` seconds at `gain` into `mix`.
void Render(const RecipeVoice& voice, double start, double length, double gain,
            const std::vector<float>& freq, int rate, std::vector<double>& mix) {
    // Every tone starts its own generator, so each note of a noise melody repeats the same
    // sequence.
    Noise noise(voice.seed);
    const auto first = static_cast<size_t>(std::llround(start * rate));
    const auto count = static_cast<size_t>(std::llround(length * rate));
    double phase = 0, filtered = 0;
    // The part of a tone that runs past the end of the mix is cut off.
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = length > 0 ? t / length : 0;
        double f = Sweep(freq, u);
        // Depth is in semitones: a swing of 12 gives 2^(12/12), double the frequency.
        if (voice.vibratoDepth != 0)
            f *= std::pow(2.0, voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoRate * t) / 12);
        // Phase is summed step by step, so a changing frequency bends the wave without a jump;
        // computing it as f * t would break that.
        phase += f / rate;
        double s = Wave(voice.wave, phase, voice.duty, noise);
        if (!voice.lowpass.empty()) {
            const double cutoff = Sweep(voice.lowpass, u);
            // One-pole low-pass: each sample moves filtered by the share a towards the input. At
            // 1000 Hz and a rate of 22050, a is about 0.25; a higher cutoff follows the input more
            // closely.
            const double a = 1 - std::exp(-kTwoPi * cutoff / rate);
            filtered += a * (s - filtered);
            s = filtered;
        }
        double env = 1;
        if (voice.attack > 0 && t < voice.attack)
            env = t / voice.attack;
        const double left = length - t;
        // The minimum lets a tone shorter than attack plus release take the lower of the two
        // ramps, so it still fades out.
        if (voice.release > 0 && left < voice.release)
            env = std::min(env, left / voice.release);
        if (voice.decay > 0)
            env *= std::exp(-voice.decay * t);
        mix[first + i] += s * env * gain;
    }
}

}  // namespace

SoundRecipe ParseSoundRecipe(std::string_view text, const std::string& origin) {
    SoundRecipe recipe;
    try {
        recipe = ParseJson<SoundRecipe>(text);
    } catch (const JsonMappingError& e) {
        throw std::runtime_error(origin + ": " + e.what());
    }
    // These two limits also bound the mix buffer: at most 60 * 48000 = 2,880,000 samples.
    if (recipe.sampleRate < 8000 || recipe.sampleRate > 48000)
        throw std::runtime_error(origin + ": sampleRate must lie between 8000 and 48000");
    if (!(recipe.seconds > 0) || recipe.seconds > 60)
        throw std::runtime_error(origin + ": seconds must lie in (0, 60]");
    if (recipe.voices.empty())
        throw std::runtime_error(origin + ": a recipe needs at least one voice");
    for (size_t i = 0; i < recipe.voices.size(); ++i)
        CheckVoice(recipe.voices[i], origin + ": voices[" + std::to_string(i) + "]");
    return recipe;
}

std::string SynthesizeWav(const SoundRecipe& recipe) {
    const int rate = recipe.sampleRate;
    std::vector<double> mix(static_cast<size_t>(std::llround(recipe.seconds * rate)), 0.0);
    for (const RecipeVoice& v : recipe.voices) {
        if (v.notes.empty()) {
            const double length = v.length > 0 ? v.length : recipe.seconds - v.start;
            Render(v, v.start, length, v.gain, v.freq, rate, mix);
            continue;
        }
        // Seconds per beat: a tempo of 120 gives 0.5, so a note at beat 3 starts 1.5 seconds after
        // the voice does.
        const double beat = 60.0 / v.tempo;
        for (const auto& n : v.notes) {
            // MIDI note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz.
            const float hz = static_cast<float>(440.0 * std::pow(2.0, (n[2] - 69) / 12.0));
            const double gain = v.gain * (n.size() > 3 ? n[3] : 1.0f);
            Render(v, v.start + n[0] * beat, n[1] * beat, gain, {hz}, rate, mix);
        }
    }

    std::string out;
    // Writes the lowest byte first on any machine, as WAV requires: 0x1234 in two bytes becomes 34
    // 12.
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto dataBytes = static_cast<std::uint32_t>(mix.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 is 36, plus the
    // samples.
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(dataBytes, 4);
    for (double s : mix) {
        // Clamping keeps loud mixes from wrapping round in 16 bits. Scaling by 32767 maps 1 to
        // 32767 and -1 to -32767.
        const double v = std::clamp(s * recipe.gain, -1.0, 1.0);
        const auto sample = static_cast<std::int16_t>(std::lround(v * 32767));
        put(static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

}  // namespace engine
