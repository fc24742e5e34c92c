/*
 * Reads through to the wrapped source first and, only when a .wav is absent there, builds it from
 * the recipe beside it and keeps the bytes.
 */
#include "engine/content/recipe_sound_source.h"

#include <stdexcept>

#include "engine/content/sound_recipe.h"

namespace engine {

std::optional<std::string> RecipeSoundSource::TryRead(const AssetRef& ref) {
    if (auto bytes = inner_->TryRead(ref))
        return bytes;
    constexpr std::string_view kWav = ".wav";
    // A bare ".wav" has no stem to name a recipe, hence the <=.
    if (ref.path.size() <= kWav.size() || !ref.path.ends_with(kWav))
        return std::nullopt;
    if (auto it = made_.find(ref); it != made_.end())
        return it->second;
    const AssetRef recipe{ref.bundle,
                          ref.path.substr(0, ref.path.size() - kWav.size()) + ".sound.json"};
    const auto text = inner_->TryRead(recipe);
    if (!text)
        return std::nullopt;
    try {
        std::string wav = SynthesizeWav(ParseSoundRecipe(*text, recipe.ToString()));
        // Only finished sounds are kept; a malformed recipe is parsed again and throws on each
        // read.
        return made_.emplace(ref, std::move(wav)).first->second;
    } catch (const std::runtime_error& e) {
        throw AssetError(e.what());
    }
}

std::string RecipeSoundSource::Describe() const {
    return inner_->Describe() + " (sounds from their recipes)";
}

}  // namespace engine
