#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/util/json_fields.h"

namespace engine {

// A recipe for a synthesised sound ("throw.sound.json" becomes "throw.wav"): voices mixed
// over a fixed length. The output depends only on the recipe, so a content build gives the
// same bytes every time.

/// One sound source: a waveform with a pitch sweep, a filter sweep and an envelope.
struct RecipeVoice {
    std::string wave = "sine";  ///< sine, square, saw, triangle or noise
    float start = 0;            ///< seconds from the beginning
    float length = 0;           ///< seconds; 0 = to the end
    float gain = 0.5f;
    std::vector<float> freq = {440};  ///< Hz: one value, or [from, to] swept exponentially
    std::vector<float> lowpass;       ///< Hz: none, one value, or [from, to]
    float attack = 0.005f;            ///< seconds of fade-in
    float release = 0.05f;            ///< seconds of fade-out at the end
    float decay = 0;                  ///< exponential decay per second (0: none)
    float vibratoRate = 0;            ///< Hz
    float vibratoDepth = 0;           ///< semitones
    float duty = 0.5f;                ///< square wave duty cycle
    std::uint32_t seed = 1;           ///< noise seed
    float tempo = 120;                ///< beats per minute, for notes
    /// A melody instead of `freq`: [beat, beats, midi note] per note, with an optional fourth
    /// value scaling that note's gain.
    std::vector<std::vector<float>> notes;

    static constexpr auto Fields() {
        using R = RecipeVoice;
        return std::tuple{Field{"wave", &R::wave},
                          Field{"start", &R::start},
                          Field{"length", &R::length},
                          Field{"gain", &R::gain},
                          Field{"freq", &R::freq},
                          Field{"lowpass", &R::lowpass},
                          Field{"attack", &R::attack},
                          Field{"release", &R::release},
                          Field{"decay", &R::decay},
                          Field{"vibratoRate", &R::vibratoRate},
                          Field{"vibratoDepth", &R::vibratoDepth},
                          Field{"duty", &R::duty},
                          Field{"seed", &R::seed},
                          Field{"tempo", &R::tempo},
                          Field{"notes", &R::notes}};
    }
};

struct SoundRecipe {
    int sampleRate = 22050;
    float seconds = 1;
    float gain = 1;
    std::vector<RecipeVoice> voices;

    static constexpr auto Fields() {
        using R = SoundRecipe;
        return std::tuple{Field{"sampleRate", &R::sampleRate}, Field{"seconds", &R::seconds},
                          Field{"gain", &R::gain}, Field{"voices", &R::voices}};
    }
};

/// Parses a recipe; throws std::runtime_error naming `origin` and the bad value.
SoundRecipe ParseSoundRecipe(std::string_view text, const std::string& origin);
/// 16-bit mono PCM WAV bytes of the recipe.
std::string SynthesizeWav(const SoundRecipe& recipe);

}  // namespace engine
