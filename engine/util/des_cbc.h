#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/util/bytes.h"
#include "engine/util/result.h"

struct des_ctx;  // nettle's key schedule

namespace engine {

using DesBlock = std::array<std::uint8_t, 8>;

// DES's four weak and twelve semi-weak keys (parity bits ignored); they are refused.
bool IsWeakDesKey(const DesBlock& key);

// DES in cipher block chaining mode with PKCS #7 padding. Kept for reading and writing a
// format that is fixed; it protects nothing against a determined reader.
//
// The key schedule is made once, so a cipher used for many texts does not redo it.
class DesCbc {
public:
    // Throws std::invalid_argument for a weak key: the key is configuration, not input.
    explicit DesCbc(const DesBlock& key);

    Bytes Encrypt(const DesBlock& iv, std::span<const std::uint8_t> plain) const;
    // A ciphertext that is not whole blocks or whose padding is wrong is a failure.
    Result<Bytes> Decrypt(const DesBlock& iv, std::span<const std::uint8_t> cipher) const;

private:
    std::shared_ptr<const des_ctx> schedule_;  // immutable, so copies share it
};

// One-off forms of DesCbc: both throw std::invalid_argument for a weak key.
Bytes DesCbcEncrypt(const DesBlock& key, const DesBlock& iv, std::span<const std::uint8_t> plain);
Result<Bytes> DesCbcDecrypt(const DesBlock& key, const DesBlock& iv,
                            std::span<const std::uint8_t> cipher);

}  // namespace engine
