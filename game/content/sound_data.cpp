/*
 * Lookups over the sound rows: by key when a sound is to play, by clip to name the current music.
 */
#include "game/content/sound_data.h"

namespace Gravewick {

const SoundData* SoundDataContainer::FindByKey(std::string_view key) const {
    return FindFirst([key](const SoundData& s) { return s.SoundKey == key; });
}

const SoundData* SoundDataContainer::FindByAudio(const engine::AssetRef& clip) const {
    return FindFirst([&clip](const SoundData& s) { return s.Audio == clip; });
}

}  // namespace Gravewick
