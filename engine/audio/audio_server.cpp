/*
 * Owns the backend and lends it to the two channels as a raw pointer, so each swap detaches both
 * before the old backend goes and attaches them again afterwards. Attaching replays a channel's
 * settings, which is how volume, mute and running music survive the change. Focus muting is kept
 * apart from the channels and handed to each new backend here.
 */
#include "engine/audio/audio_server.h"

#include "engine/audio/sdl_mixer_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/asset_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"

namespace engine {

AudioServer::AudioServer() {
    UseBackend(nullptr);
}

AudioServer::~AudioServer() {
    // The channels must not reach a backend that is being torn down.
    music_.Attach(nullptr);
    effects_.Attach(nullptr);
}

void AudioServer::Configure(bool headless) {
    if (headless) {
        UseBackend(nullptr);
    } else {
        // Give up a device this server already holds before asking for it again.
        UseBackend(nullptr);
        std::string error;
        auto device = SdlMixerBackend::Open(error);
        if (!device)
            LogWarning("audio: " + error + "; the game plays without sound");
        // When no device opened, the null pointer becomes the silent backend.
        UseBackend(std::move(device));
    }
    TraceEvent("audio_backend", {{"backend", backendName()}});
}

void AudioServer::UseBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend)
        backend = std::make_unique<SilentAudioBackend>();
    music_.Attach(nullptr);
    effects_.Attach(nullptr);
    backend_ = std::move(backend);
    // Set before the channels attach, because attaching may start music at once and an unfocused
    // program must stay quiet.
    if (outputMuted_)
        backend_->SetOutputMuted(true);
    music_.Attach(backend_.get());
    effects_.Attach(backend_.get());
}

void AudioServer::AnimateFrame() {
    const bool muted = !Runtime::Current().input().hasFocus();
    // Only a change of focus reaches the backend.
    if (muted == outputMuted_)
        return;
    outputMuted_ = muted;
    backend_->SetOutputMuted(muted);
}

std::shared_ptr<const AudioClip> AudioServer::LoadClip(const AssetRef& ref) {
    auto it = clips_.find(ref);
    if (it != clips_.end())
        return it->second;
    // If the read or the format check throws, nothing has been stored, so a later call tries the
    // asset again.
    auto clip = std::make_shared<const AudioClip>(ref, Runtime::Current().assets().Read(ref));
    clips_.emplace(ref, clip);
    return clip;
}

}  // namespace engine
