#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Where the channels' sound goes: the sound device, or nowhere (the silent backend). The
/// channels keep the state (clip, volume, mute); a backend only renders it. Volumes are in
/// [0, 1].
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// "sdl_mixer" or "silent".
    virtual std::string_view name() const = 0;

    /// Starts `clip` from its beginning, looping, in place of any music playing.
    virtual void PlayMusic(const std::shared_ptr<const AudioClip>& clip) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetMusicMute(bool mute) = 0;

    /// Plays `clip` once, over any effects still playing.
    virtual void PlayEffect(const std::shared_ptr<const AudioClip>& clip) = 0;
    /// Volume and mute apply to effects already playing too.
    virtual void SetEffectVolume(float volume) = 0;
    virtual void SetEffectMute(bool mute) = 0;

    /// Silences everything while the program is in the background, leaving the channels'
    /// own volume and mute as they are.
    virtual void SetOutputMuted(bool /*muted*/) {}

    /// The last failure (a clip that would not decode, a full mixer), empty when none.
    virtual std::string lastError() const { return {}; }
};

}  // namespace engine
