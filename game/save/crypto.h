#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/des_cbc.h"
#include "engine/util/result.h"

namespace Gravewick::Save {

enum class DesType : std::uint8_t { Encrypt = 0, Decrypt = 1 };

/// The save files' cipher: DES in CBC mode with PKCS #7 padding, the key's 8 ASCII bytes
/// serving as both key and initialisation vector, the ciphertext as Base64 text. A fixed IV
/// means equal records give equal files; it hides the files from casual editing, nothing more.
class Crypto {
public:
    /// Throws std::invalid_argument unless `key` is 8 ASCII characters that are not a weak
    /// DES key (the key is configuration, so a bad one is the program's fault).
    explicit Crypto(std::string_view key);

    /// The key's ASCII bytes.
    const engine::DesBlock& Key() const { return key_; }

    /// Encrypt: UTF-8 text → Base64 of the ciphertext. Decrypt: the reverse, skipping ASCII
    /// spaces and line breaks; malformed Base64, a partial block, wrong padding or a
    /// plaintext that is not UTF-8 (what a wrong key gives) is a failure.
    engine::Result<std::string> result(DesType type, std::string_view input) const;

    std::string Encrypt(std::string_view text) const;
    engine::Result<std::string> Decrypt(std::string_view base64) const;

private:
    engine::DesBlock key_;
    engine::DesCbc cipher_;
};

}  // namespace Gravewick::Save
