/*
 * Encodes bytes to Base64 through Nettle and decodes with a table-driven loop that accepts one
 * spelling per byte string. Base64Decode collects faults in a sign bit instead of branching on
 * characters, and runs the slower CheckStrict only to word the error. Both take the alphabet from
 * SextetOf, but the padding and unused-bit rules are written twice and must stay in step.
 */
#include "engine/util/base64.h"

#include <nettle/base64.h>

#include <array>
#include <cstdint>

namespace engine {
namespace {

// Gives 0 to 63, or -1 for anything else, '=' included; the decoder relies on that negative value.
constexpr int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Keeps control characters and non-ASCII bytes out of messages: a newline becomes "byte 0x0a".
std::string Describe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
        return std::string("'") + c + "'";
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    return std::string("byte 0x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

// One text per byte string: no whitespace, no odd padding. Names the first fault.
Result<std::size_t> CheckStrict(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Failure{"not Base64: length " + std::to_string(text.size()) +
                       " is not a multiple of 4"};
    }
    std::size_t padding = 0;
    // The length is a non-zero multiple of 4 here, so the second-last character exists.
    if (!text.empty() && text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    // An '=' before this point counts as data and fails: "A===" is reported at offset 1.
    const std::size_t dataEnd = text.size() - padding;
    for (std::size_t i = 0; i < dataEnd; ++i) {
        if (SextetOf(text[i]) < 0) {
            return Failure{"not Base64: " + Describe(text[i]) + " at offset " + std::to_string(i)};
        }
    }
    if (padding > 0) {
        // The last data character may carry only the bits that make whole bytes.
        const int last = SextetOf(text[dataEnd - 1]);
        // With "==" the last character gives 2 of its 6 bits, with "=" 4. "QQ==" passes (Q is 16,
        // low four bits zero); "QR==" fails (R is 17).
        const int unusedMask = padding == 2 ? 0x0F : 0x03;
        if ((last & unusedMask) != 0) {
            return Failure{"not Base64: non-zero bits before the padding at offset " +
                           std::to_string(dataEnd - 1)};
        }
    }
    return text.size() / 4 * 3 - padding;
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> data) {
    // The raw encoder writes no terminator, so the string has exactly the encoded length: 4 bytes
    // give 8 characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    base64_encode_raw(out.data(), data.size(), data.data());
    return out;
}

Result<Bytes> Base64Decode(std::string_view text) {
    // Four characters at a time through a table; on any fault the slow check names it.
    static constexpr std::array<std::int8_t, 256> kTable = [] {
        std::array<std::int8_t, 256> table{};
        for (int c = 0; c < 256; ++c) {
            table[static_cast<std::size_t>(c)] =
                static_cast<std::int8_t>(SextetOf(static_cast<char>(c)));
        }
        return table;
    }();
    const auto sextet = [&](std::size_t i) {
        return static_cast<std::int32_t>(kTable[static_cast<unsigned char>(text[i])]);
    };
    // Must precede the loop, which reads four characters at a time.
    if (text.size() % 4 != 0) {
        return Failure{CheckStrict(text).error()};
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    Bytes out(text.size() / 4 * 3);
    std::int32_t bad = 0;  // negative once any sextet is not in the alphabet
    std::size_t o = 0;
    // A padded last group stays out of the loop, where its '=' would count as a fault.
    const std::size_t whole = padding == 0 ? text.size() : text.size() - 4;
    for (std::size_t i = 0; i < whole; i += 4) {
        const std::int32_t a = sextet(i), b = sextet(i + 1), c = sextet(i + 2), d = sextet(i + 3);
        // Values 0 to 63 never set the sign bit and -1 does, so one bad character makes `bad`
        // negative for good. Bytes written after that are discarded.
        bad |= a | b | c | d;
        const std::uint32_t group =
            static_cast<std::uint32_t>(a) << 18 | static_cast<std::uint32_t>(b) << 12 |
            static_cast<std::uint32_t>(c) << 6 | static_cast<std::uint32_t>(d);
        // "TWFu" is 19, 22, 5, 46, which packs to 0x4D616E, the bytes of "Man".
        out[o++] = static_cast<std::uint8_t>(group >> 16);
        out[o++] = static_cast<std::uint8_t>(group >> 8);
        out[o++] = static_cast<std::uint8_t>(group);
    }
    if (padding > 0) {
        const std::size_t i = whole;
        const std::int32_t a = sextet(i), b = sextet(i + 1);
        const std::int32_t c = padding == 2 ? 0 : sextet(i + 2);
        bad |= a | b | c;
        const int unusedBits = padding == 2 ? b & 0x0F : c & 0x03;
        // Non-zero unused bits are turned into the same negative mark as a bad character.
        bad |= unusedBits != 0 ? -1 : 0;
        const std::uint32_t group = static_cast<std::uint32_t>(a) << 18 |
                                    static_cast<std::uint32_t>(b) << 12 |
                                    static_cast<std::uint32_t>(c) << 6;
        out[o++] = static_cast<std::uint8_t>(group >> 16);
        if (padding == 1) {
            out[o++] = static_cast<std::uint8_t>(group >> 8);
        }
    }
    if (bad < 0) {
        const Result<std::size_t> fault = CheckStrict(text);
        return Failure{fault ? "not Base64: the decoder rejected the text" : fault.error()};
    }
    // Drops the one or two bytes that padding left unfilled.
    out.resize(o);
    return out;
}

}  // namespace engine
