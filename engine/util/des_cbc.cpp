/*
 * Encrypts and decrypts byte buffers with DES in CBC mode through nettle. The constructor expands
 * the key once and refuses weak keys, so both directions can rely on a usable schedule. Encryption
 * pads first and then chains over the padded buffer, while decryption checks the length, decrypts
 * and verifies the padding before stripping it. Each call chains from its own copy of the IV, so
 * nothing carries over from one text to the next.
 */
#include "engine/util/des_cbc.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

constexpr std::size_t kBlock = DES_BLOCK_SIZE;

// cbc_* take a generic block function; these adapt DES's own signature to it.
void EncryptBlocks(const void* context, std::size_t length, std::uint8_t* dst,
                   const std::uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(context), length, dst, src);
}

void DecryptBlocks(const void* context, std::size_t length, std::uint8_t* dst,
                   const std::uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(context), length, dst, src);
}

}  // namespace

bool IsWeakDesKey(const DesBlock& key) {
    // With parity bits cleared (low bit of each byte).
    static constexpr std::array<std::uint64_t, 16> kWeak = {
        0x0000000000000000, 0xFEFEFEFEFEFEFEFE, 0xE0E0E0E0F0F0F0F0, 0x1E1E1E1E0E0E0E0E,
        0x00FE00FE00FE00FE, 0xFE00FE00FE00FE00, 0x1EE01EE00EF00EF0, 0xE01EE01EF00EF00E,
        0x00E000E000F000F0, 0xE000E000F000F000, 0x1EFE1EFE0EFE0EFE, 0xFE1EFE1EFE0EFE0E,
        0x001E001E000E000E, 0x1E001E000E000E00, 0xE0FEE0FEF0FEF0FE, 0xFEE0FEE0FEF0FEF0};
    std::uint64_t value = 0;
    for (const std::uint8_t byte : key) {
        // The first key byte ends up in the top byte, matching how the table is written. Eight
        // bytes of 0xFF lose their parity bits, become 0xFEFEFEFEFEFEFEFE and match the second
        // entry.
        value = value << 8 | (byte & 0xFE);
    }
    for (const std::uint64_t weak : kWeak) {
        if (value == weak) {
            return true;
        }
    }
    return false;
}

DesCbc::DesCbc(const DesBlock& key) {
    auto schedule = std::make_shared<des_ctx>();
    // The schedule is filled while still mutable and reaches the const member only after both
    // tests pass.
    if (des_set_key(schedule.get(), key.data()) != 1 || IsWeakDesKey(key)) {
        throw std::invalid_argument("DES key is weak and refused");
    }
    schedule_ = std::move(schedule);
}

Bytes DesCbc::Encrypt(const DesBlock& iv, std::span<const std::uint8_t> plain) const {
    // The pad is 1 to 8 bytes and never 0: 13 bytes gain 3 and become 16, while 16 gain a full
    // block and become 24. Decrypt can therefore always read a count from the last byte.
    const std::size_t pad = kBlock - plain.size() % kBlock;
    Bytes out(plain.size() + pad);
    std::copy(plain.begin(), plain.end(), out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(plain.size()), out.end(),
              static_cast<std::uint8_t>(pad));
    // nettle overwrites the chaining block as it goes, so it gets a copy.
    DesBlock chain = iv;
    cbc_encrypt(schedule_.get(), EncryptBlocks, kBlock, chain.data(), out.size(), out.data(),
                out.data());
    return out;
}

Result<Bytes> DesCbc::Decrypt(const DesBlock& iv, std::span<const std::uint8_t> cipher) const {
    // Encrypt never yields an empty text, and out.back() below needs at least one byte.
    if (cipher.empty() || cipher.size() % kBlock != 0) {
        return Failure{"DES ciphertext of " + std::to_string(cipher.size()) +
                       " bytes is not a whole number of 8-byte blocks"};
    }
    Bytes out(cipher.size());
    DesBlock chain = iv;
    cbc_decrypt(schedule_.get(), DecryptBlocks, kBlock, chain.data(), cipher.size(), out.data(),
                cipher.data());
    const std::uint8_t pad = out.back();
    bool padOk = pad >= 1 && pad <= kBlock;
    // The count is at most 8 and the buffer holds at least 8 bytes, so the index cannot run below
    // zero.
    for (std::size_t i = 0; padOk && i < pad; ++i) {
        padOk = out[out.size() - 1 - i] == pad;
    }
    if (!padOk) {
        return Failure{"DES padding is wrong (wrong key or damaged data)"};
    }
    out.erase(out.end() - pad, out.end());
    return out;
}

Bytes DesCbcEncrypt(const DesBlock& key, const DesBlock& iv, std::span<const std::uint8_t> plain) {
    return DesCbc(key).Encrypt(iv, plain);
}

Result<Bytes> DesCbcDecrypt(const DesBlock& key, const DesBlock& iv,
                            std::span<const std::uint8_t> cipher) {
    return DesCbc(key).Decrypt(iv, cipher);
}

}  // namespace engine
