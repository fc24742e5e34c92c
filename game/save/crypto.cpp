#include "game/save/crypto.h"

#include <stdexcept>

#include "engine/util/base64.h"
#include "engine/util/bytes.h"

namespace Gravewick::Save {

Crypto::Crypto(std::string_view key) {
    if (key.size() != key_.size()) {
        throw std::invalid_argument("save key must be exactly 8 ASCII characters, got " +
                                    std::to_string(key.size()) + " bytes");
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto byte = static_cast<unsigned char>(key[i]);
        if (byte >= 0x80) {
            throw std::invalid_argument("save key must be ASCII; byte " + std::to_string(i) +
                                        " is not");
        }
        key_[i] = byte;
    }
    if (engine::IsWeakDesKey(key_)) {
        throw std::invalid_argument("save key is a weak DES key; choose another");
    }
}

std::string Crypto::Encrypt(std::string_view text) const {
    return engine::Base64Encode(engine::DesCbcEncrypt(key_, key_, engine::AsBytes(text)));
}

engine::Result<std::string> Crypto::Decrypt(std::string_view base64) const {
    // Line breaks and spaces are skipped, as common Base64 readers do, so a file another
    // tool wrote with a final line break still reads.
    constexpr std::string_view kSpace = " \t\r\n";
    std::string compact;
    if (base64.find_first_of(kSpace) != std::string_view::npos) {
        for (const char c : base64) {
            if (kSpace.find(c) == std::string_view::npos) {
                compact.push_back(c);
            }
        }
        base64 = compact;
    }
    engine::Result<engine::Bytes> cipher = engine::Base64Decode(base64);
    if (!cipher) {
        return engine::Failure{cipher.error()};
    }
    engine::Result<engine::Bytes> plain = engine::DesCbcDecrypt(key_, key_, *cipher);
    if (!plain) {
        return engine::Failure{plain.error()};
    }
    return engine::ToText(*plain);
}

engine::Result<std::string> Crypto::result(DesType type, std::string_view input) const {
    if (type == DesType::Encrypt) {
        return Encrypt(input);
    }
    return Decrypt(input);
}

}  // namespace Gravewick::Save
