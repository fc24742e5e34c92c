#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

/// The sound device through SDL_mixer: one music stream and a pool of effect channels that
/// grows when every channel is busy. Clips are decoded on first play and kept.
class SdlMixerBackend : public AudioBackend {
public:
    /// Opens the audio device; null with the reason in `error` when there is none (no
    /// device, no driver). SDL_AUDIODRIVER=dummy opens one without a sound card.
    static std::unique_ptr<SdlMixerBackend> Open(std::string& error);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    std::string_view name() const override { return "sdl_mixer"; }
    void PlayMusic(const std::shared_ptr<const AudioClip>& clip) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void SetMusicMute(bool mute) override;
    void PlayEffect(const std::shared_ptr<const AudioClip>& clip) override;
    void SetEffectVolume(float volume) override;
    void SetEffectMute(bool mute) override;
    void SetOutputMuted(bool muted) override;
    std::string lastError() const override { return lastError_; }

    /// Effect channels currently allocated in the mixer.
    int channelCount() const { return channels_; }

    /// The clip decoded the way the mixer plays it: interleaved 16-bit samples at the
    /// device's rate and channel count. Empty with the reason in `error` when it cannot be.
    std::vector<std::int16_t> DecodePcm(const AudioClip& clip, int& channels,
                                        std::string& error) const;

private:
    struct Decoded;
    SdlMixerBackend() = default;
    Decoded& DecodedOf(const std::shared_ptr<const AudioClip>& clip);
    void Fail(std::string message);
    void ApplyMusicVolume();
    void ApplyEffectVolume();

    std::map<const AudioClip*, Decoded> decoded_;
    int channels_ = 0;
    float musicVolume_ = 1;
    bool musicMute_ = false;
    float effectVolume_ = 1;
    bool effectMute_ = false;
    bool outputMuted_ = false;
    std::string lastError_;
};

}  // namespace engine
