#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace engine {

/// The one music track: a clip that loops while playing. Stopping keeps the clip set, so
/// the caller can still ask which track it was. Volume is in [0, 1]; mute silences the
/// track without stopping it.
class MusicChannel {
public:
    /// Sets the clip (null clears it); a different clip stops what was playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    /// Plays the clip set from its beginning, also when it was already playing. Without a
    /// clip nothing plays.
    void Play();
    void Play(std::shared_ptr<const AudioClip> clip) {
        SetClip(std::move(clip));
        Play();
    }
    void Stop();

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    bool isPlaying() const { return playing_; }

    /// Clamped to [0, 1].
    void SetVolume(float volume);
    float volume() const { return volume_; }
    void SetMute(bool mute);
    bool mute() const { return mute_; }

private:
    friend class AudioServer;
    /// Hands the channel to a new backend, which gets the whole state.
    void Attach(AudioBackend* backend);

    AudioBackend* backend_ = nullptr;
    std::shared_ptr<const AudioClip> clip_;
    bool playing_ = false;
    float volume_ = 1;
    bool mute_ = false;
};

}  // namespace engine
