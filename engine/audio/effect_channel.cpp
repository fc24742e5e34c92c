/*
 * Keeps the effect volume and mute itself and passes changes on when a backend is attached, so the
 * state also holds while there is none. Calls that change nothing return before reaching the
 * backend or the trace.
 */
#include "engine/audio/effect_channel.h"

#include <algorithm>

#include "engine/core/trace.h"

namespace engine {

void EffectChannel::PlayOneShot(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip)
        return;
    // Muted plays count too, as do plays with no backend attached.
    ++playCount_;
    if (backend_)
        backend_->PlayEffect(clip);
    TraceEvent("sound", {{"channel", "effect"},
                         {"action", "play"},
                         {"clip", clip->ref().ToString()},
                         {"muted", mute_},
                         {"volume", volume_}});
}

void EffectChannel::SetVolume(float volume) {
    // Clamping comes before the comparison: at volume 1, a request for 1.5 becomes 1 and is
    // dropped.
    volume = std::clamp(volume, 0.f, 1.f);
    if (volume == volume_)
        return;
    volume_ = volume;
    if (backend_)
        backend_->SetEffectVolume(volume_);
    TraceEvent("sound", {{"channel", "effect"}, {"action", "volume"}, {"volume", volume_}});
}

void EffectChannel::SetMute(bool mute) {
    if (mute == mute_)
        return;
    mute_ = mute;
    if (backend_)
        backend_->SetEffectMute(mute_);
    TraceEvent("sound", {{"channel", "effect"}, {"action", "mute"}, {"muted", mute_}});
}

void EffectChannel::Attach(AudioBackend* backend) {
    backend_ = backend;
    if (!backend_)
        return;
    // Only settings carry over; effects begun on the previous backend are not played again.
    backend_->SetEffectVolume(volume_);
    backend_->SetEffectMute(mute_);
}

}  // namespace engine
