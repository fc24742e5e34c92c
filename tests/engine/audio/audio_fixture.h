/*
 * Builds small WAV clips in memory, so audio tests can feed a decoder without sound files on disk.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/asset_source.h"
#include "tests/support/memory_assets.h"

namespace audio_test {

using ::MemoryAssets;

/// A mono 16-bit PCM WAV file of a sine tone.
inline std::string MakeWav(double seconds = 0.05, int rate = 22050, double hz = 440) {
    // The fraction is dropped: the defaults give 0.05 * 22050 = 1102 samples, hence 2204 data
    // bytes.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::string out;
    // WAV numbers are little-endian, so the low byte goes first on any host.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte preamble: 44 header bytes less 8 is 36.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(8000 * std::sin(2 * 3.14159265358979 * hz * i / rate))));
    return out;
}

}  // namespace audio_test
