#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

/// What a silent backend was asked to do.
struct AudioEvent {
    std::string channel;  ///< "music", "effect", or "output" (the whole backend)
    std::string action;   ///< "play", "stop", "volume", "mute"
    std::string clip;     ///< "bundle:path" for plays
    float value = 0;      ///< the volume, or 1 / 0 for mute on / off

    bool operator==(const AudioEvent&) const = default;
};

/// Plays nothing and remembers the requests (the latest kMaxEvents at least), for headless
/// runs, machines without a sound device, and tests.
class SilentAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t kMaxEvents = 8192;

    std::string_view name() const override { return "silent"; }
    void PlayMusic(const std::shared_ptr<const AudioClip>& clip) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void SetMusicMute(bool mute) override;
    void PlayEffect(const std::shared_ptr<const AudioClip>& clip) override;
    void SetEffectVolume(float volume) override;
    void SetEffectMute(bool mute) override;
    void SetOutputMuted(bool muted) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }

private:
    void Record(AudioEvent event);

    std::vector<AudioEvent> events_;
};

}  // namespace engine
