#include "game/save/crypto.h"

#include <algorithm>
#include <stdexcept>

#include "engine/util/base64.h"
#include "engine/util/bytes.h"
#include "engine/util/utf8.h"

namespace Gravewick::Save {

namespace {

engine::DesBlock CheckedKey(std::string_view key) {
    engine::DesBlock block{};
    if (key.size() != block.size()) {
        throw std::invalid_argument("save key must be exactly 8 ASCII characters, got " +
                                    std::to_string(key.size()) + " bytes");
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto byte = static_cast<unsigned char>(key[i]);
        if (byte >= 0x80) {
            throw std::invalid_argument("save key must be ASCII; byte " + std::to_string(i) +
                                        " is not");
        }
        block[i] = byte;
    }
    if (engine::IsWeakDesKey(block)) {
        throw std::invalid_argument("save key is a weak DES key; choose another");
    }
    return block;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

Crypto::Crypto(std::string_view key) : key_(CheckedKey(key)), cipher_(key_) {}

std::string Crypto::Encrypt(std::string_view text) const {
    return engine::Base64Encode(cipher_.Encrypt(key_, engine::AsBytes(text)));
}

engine::Result<std::string> Crypto::Decrypt(std::string_view base64) const {
    // Line breaks and spaces are skipped, as common Base64 readers do, so a file another
    // tool wrote with a final line break still reads.
    std::string compact;
    if (std::any_of(base64.begin(), base64.end(), IsSpace)) {
        for (const char c : base64) {
            if (!IsSpace(c)) {
                compact.push_back(c);
            }
        }
        base64 = compact;
    }
    engine::Result<engine::Bytes> cipher = engine::Base64Decode(base64);
    if (!cipher) {
        return engine::Failure{cipher.error()};
    }
    engine::Result<engine::Bytes> plain = cipher_.Decrypt(key_, *cipher);
    if (!plain) {
        return engine::Failure{plain.error()};
    }
    std::string text = engine::ToText(*plain);
    // Deciphering with the wrong key passes the padding check about once in 256 tries;
    // its output is then noise, which is almost never UTF-8.
    if (!engine::IsValidUtf8(text)) {
        return engine::Failure{"deciphered text is not UTF-8 (wrong key or damaged data)"};
    }
    return text;
}

engine::Result<std::string> Crypto::result(DesType type, std::string_view input) const {
    if (type == DesType::Encrypt) {
        return Encrypt(input);
    }
    return Decrypt(input);
}

}  // namespace Gravewick::Save
