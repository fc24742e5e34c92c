#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::span<const std::uint8_t> data);
// Lower-case hexadecimal digest of the bytes of `text` (64 characters).
std::string Sha256Hex(std::string_view text);

}  // namespace engine
