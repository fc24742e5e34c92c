/*
 * Checks a sound's leading bytes when the clip is built, so data in neither container fails at
 * load rather than at first play.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/asset_source.h"

namespace engine {

AudioFormat DetectAudioFormat(std::string_view bytes, const AssetRef& ref) {
    // Bytes 4 to 7 hold the RIFF size, so they are not compared.
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE")
        return AudioFormat::Wav;
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS")
        return AudioFormat::Ogg;
    throw AssetError(ref.ToString() + ": not a sound file (expected WAV or OGG Vorbis data)");
}

AudioClip::AudioClip(AssetRef ref, std::string bytes)
    : ref_(std::move(ref)), bytes_(std::move(bytes)), format_(DetectAudioFormat(bytes_, ref_)) {}

}  // namespace engine
