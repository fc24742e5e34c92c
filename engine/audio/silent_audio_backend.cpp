/*
 * Turns each audio request into an event in a list and plays nothing. The music and effect calls
 * go through Record, which trims the list as it grows; plays carry the clip's reference as text,
 * mutes a 1 or 0.
 */
#include "engine/audio/silent_audio_backend.h"

namespace engine {

// With 8192 events stored, the oldest 4096 go and the new one makes 4097. Dropping half at once
// means the costly shift is rare.
void SilentAudioBackend::Record(AudioEvent event) {
    // A headless run plays for hours: keep the recent requests, not all of them.
    if (events_.size() >= kMaxEvents)
        events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    events_.push_back(std::move(event));
}

void SilentAudioBackend::PlayMusic(const std::shared_ptr<const AudioClip>& clip) {
    Record({"music", "play", clip->ref().ToString(), 0});
}

void SilentAudioBackend::StopMusic() {
    Record({"music", "stop", {}, 0});
}

void SilentAudioBackend::SetMusicVolume(float volume) {
    Record({"music", "volume", {}, volume});
}

void SilentAudioBackend::SetMusicMute(bool mute) {
    Record({"music", "mute", {}, mute ? 1.f : 0.f});
}

void SilentAudioBackend::PlayEffect(const std::shared_ptr<const AudioClip>& clip) {
    Record({"effect", "play", clip->ref().ToString(), 0});
}

void SilentAudioBackend::SetEffectVolume(float volume) {
    Record({"effect", "volume", {}, volume});
}

void SilentAudioBackend::SetEffectMute(bool mute) {
    Record({"effect", "mute", {}, mute ? 1.f : 0.f});
}

void SilentAudioBackend::SetOutputMuted(bool muted) {
    events_.push_back({"output", "mute", {}, muted ? 1.f : 0.f});
}

}  // namespace engine
