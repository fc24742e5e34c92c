/*
 * Holds the music state and mirrors it to the attached backend. The playing flag and clip change
 * even with no backend, so a track started or left running while detached is started by the next
 * Attach.
 */
#include "engine/audio/music_channel.h"

#include <algorithm>

#include "engine/core/trace.h"

namespace engine {

namespace {

std::string ClipName(const std::shared_ptr<const AudioClip>& clip) {
    return clip ? clip->ref().ToString() : std::string();
}

}  // namespace

// Clips are compared by pointer, so setting the same one leaves the music running, while a second
// object made from the same asset counts as different.
void MusicChannel::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_)
        return;
    // Stopping must come before the clip is replaced, so that the trace names the track that
    // ended.
    if (playing_)
        Stop();
    clip_ = std::move(clip);
}

void MusicChannel::Play() {
    if (!clip_)
        return;
    playing_ = true;
    if (backend_)
        backend_->PlayMusic(clip_);
    TraceEvent("sound", {{"channel", "music"},
                         {"action", "play"},
                         {"clip", ClipName(clip_)},
                         {"muted", mute_},
                         {"volume", volume_}});
}

void MusicChannel::Stop() {
    if (!playing_)
        return;
    playing_ = false;
    if (backend_)
        backend_->StopMusic();
    TraceEvent("sound", {{"channel", "music"}, {"action", "stop"}, {"clip", ClipName(clip_)}});
}

void MusicChannel::SetVolume(float volume) {
    volume = std::clamp(volume, 0.f, 1.f);
    if (volume == volume_)
        return;
    volume_ = volume;
    if (backend_)
        backend_->SetMusicVolume(volume_);
    TraceEvent("sound", {{"channel", "music"}, {"action", "volume"}, {"volume", volume_}});
}

void MusicChannel::SetMute(bool mute) {
    if (mute == mute_)
        return;
    mute_ = mute;
    if (backend_)
        backend_->SetMusicMute(mute_);
    TraceEvent("sound", {{"channel", "music"}, {"action", "mute"}, {"muted", mute_}});
}

void MusicChannel::Attach(AudioBackend* backend) {
    backend_ = backend;
    if (!backend_)
        return;
    // Volume and mute go first so the track does not start at the wrong level. It restarts from
    // its beginning, as no position is kept.
    backend_->SetMusicVolume(volume_);
    backend_->SetMusicMute(mute_);
    if (playing_ && clip_)
        backend_->PlayMusic(clip_);
}

}  // namespace engine
