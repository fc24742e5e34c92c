/*
 * Computes SHA-256 digests through Nettle in one init, update and digest pass; the text form
 * hashes the raw bytes and hex-encodes the result.
 */
#include "engine/util/sha256.h"

#include <nettle/sha2.h>

#include "engine/util/bytes.h"

namespace engine {

Sha256Digest Sha256(std::span<const std::uint8_t> data) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, data.size(), data.data());
    Sha256Digest digest{};
    sha256_digest(&context, digest.size(), digest.data());
    return digest;
}

std::string Sha256Hex(std::string_view text) {
    return ToHex(Sha256(AsBytes(text)));
}

}  // namespace engine
