#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace engine {

/// Short sounds played once each; a new one overlaps those still playing. Volume ([0, 1])
/// and mute apply to every effect, also those already sounding. A muted channel still
/// plays (silently), so unmuting in the middle of a sound makes it heard.
class EffectChannel {
public:
    /// Plays `clip` once; a null clip plays nothing.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip);

    void SetVolume(float volume);
    float volume() const { return volume_; }
    void SetMute(bool mute);
    bool mute() const { return mute_; }

    /// Effects played so far.
    int64_t playCount() const { return playCount_; }

private:
    friend class AudioServer;
    void Attach(AudioBackend* backend);

    AudioBackend* backend_ = nullptr;
    float volume_ = 1;
    bool mute_ = false;
    int64_t playCount_ = 0;
};

}  // namespace engine
