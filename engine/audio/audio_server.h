#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/effect_channel.h"
#include "engine/audio/music_channel.h"
#include "engine/core/asset_ref.h"
#include "engine/core/subsystem.h"

namespace engine {

/// The Runtime's sound: one music channel, one effect channel, and the clips loaded from the
/// Runtime's assets. Reach it with Runtime::Current().Get<AudioServer>(). It starts silent;
/// the program picks the backend once at start-up with Configure. Every play, stop, volume
/// and mute change is written to the trace as a "sound" event, whatever the backend.
class AudioServer : public Subsystem {
public:
    AudioServer();
    ~AudioServer() override;

    /// Headless runs stay silent; otherwise the sound device is opened, and when none opens
    /// the server logs why and stays silent. Channel state carries over.
    void Configure(bool headless);
    /// Replaces the backend (tests); null means silent.
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    std::string_view backendName() const { return backend_->name(); }

    /// The clip at `ref`, read through the Runtime's asset source once and kept. Throws
    /// AssetError naming the asset when it is missing or not WAV or OGG data.
    std::shared_ptr<const AudioClip> LoadClip(const AssetRef& ref);

    MusicChannel& music() { return music_; }
    EffectChannel& effects() { return effects_; }

    /// True while the program is out of focus: the backend's output is muted until the
    /// focus returns (the channels keep their own volume and mute).
    bool outputMuted() const { return outputMuted_; }
    /// Follows the input's focus once a frame.
    void AnimateFrame() override;

private:
    // Clips first: the backend (destroyed before them) may stream from their bytes.
    std::map<AssetRef, std::shared_ptr<const AudioClip>> clips_;
    std::unique_ptr<AudioBackend> backend_;
    MusicChannel music_;
    EffectChannel effects_;
    bool outputMuted_ = false;
};

}  // namespace engine
