#pragma once

#include <string>
#include <string_view>

#include "engine/core/asset_ref.h"

namespace engine {

enum class AudioFormat { Wav, Ogg };

/// A sound asset's encoded bytes (WAV or OGG Vorbis). The audio backend decodes it when it is
/// first played; the bytes stay here because music streams from them.
class AudioClip {
public:
    /// Throws AssetError naming `ref` when the bytes are neither RIFF/WAVE nor Ogg.
    AudioClip(AssetRef ref, std::string bytes);

    const AssetRef& ref() const { return ref_; }
    AudioFormat format() const { return format_; }
    const std::string& bytes() const { return bytes_; }

private:
    AssetRef ref_;
    std::string bytes_;
    AudioFormat format_;
};

/// The format named by a file's first bytes, or throws AssetError naming `ref`.
AudioFormat DetectAudioFormat(std::string_view bytes, const AssetRef& ref);

}  // namespace engine
