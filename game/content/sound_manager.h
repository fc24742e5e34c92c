#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component_registry.h"
#include "game/content/singleton_manager.h"

namespace Gravewick {

class SoundDataContainer;
struct SoundData;

/// Plays the game's sounds by key from the sound table: one looping music track and
/// overlapping effects, on the audio layer's two channels (volume 0.5 each). Create it only
/// after the tables have loaded: it takes the sound table when it is created.
class SoundManager : public SingletonManager<SoundManager> {
public:
    static constexpr const char* kServiceName = "SoundManager";
    ENGINE_COMPONENT(SoundManager)

    void Create() override;

    /// Restarts the music with the track of `background`, looping; a key without a row leaves
    /// the music stopped with no track set.
    static void PlayBackground(std::string_view background);
    /// Plays the effect of `effect` once over whatever is playing; unknown keys play nothing.
    static void PlayEffect(std::string_view effect);
    /// The key of the track set on the music channel (also when stopped), or "".
    static std::string GetBackground();
    /// Stops the music; its track stays set.
    static void StopBackground();
    /// Music audible when `mute` is true, silent when false (the options pass "music on").
    static void BackgroundMute(bool mute);
    /// The same for effects.
    static void EffectMute(bool mute);

private:
    const SoundData* Find(std::string_view key) const;

    std::shared_ptr<const SoundDataContainer> soundDataContainer_;
};

}  // namespace Gravewick
