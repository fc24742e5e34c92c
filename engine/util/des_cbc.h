#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/util/bytes.h"
#include "engine/util/result.h"

namespace engine {

using DesBlock = std::array<std::uint8_t, 8>;

// DES's four weak and twelve semi-weak keys (parity bits ignored); they are refused.
bool IsWeakDesKey(const DesBlock& key);

// DES in cipher block chaining mode with PKCS #7 padding. Kept for reading and writing a
// format that is fixed; it protects nothing against a determined reader.
// Both throw std::invalid_argument for a weak key: the key is configuration, not input.
Bytes DesCbcEncrypt(const DesBlock& key, const DesBlock& iv, std::span<const std::uint8_t> plain);
// A ciphertext that is not whole blocks or whose padding is wrong is a failure.
Result<Bytes> DesCbcDecrypt(const DesBlock& key, const DesBlock& iv,
                            std::span<const std::uint8_t> cipher);

}  // namespace engine
