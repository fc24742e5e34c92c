#include "engine/audio/silent_audio_backend.h"

namespace engine {

void SilentAudioBackend::PlayMusic(const std::shared_ptr<const AudioClip>& clip) {
    events_.push_back({"music", "play", clip->ref().ToString(), 0});
}

void SilentAudioBackend::StopMusic() {
    events_.push_back({"music", "stop", {}, 0});
}

void SilentAudioBackend::SetMusicVolume(float volume) {
    events_.push_back({"music", "volume", {}, volume});
}

void SilentAudioBackend::SetMusicMute(bool mute) {
    events_.push_back({"music", "mute", {}, mute ? 1.f : 0.f});
}

void SilentAudioBackend::PlayEffect(const std::shared_ptr<const AudioClip>& clip) {
    events_.push_back({"effect", "play", clip->ref().ToString(), 0});
}

void SilentAudioBackend::SetEffectVolume(float volume) {
    events_.push_back({"effect", "volume", {}, volume});
}

void SilentAudioBackend::SetEffectMute(bool mute) {
    events_.push_back({"effect", "mute", {}, mute ? 1.f : 0.f});
}

void SilentAudioBackend::SetOutputMuted(bool muted) {
    events_.push_back({"output", "mute", {}, muted ? 1.f : 0.f});
}

}  // namespace engine
