#include "engine/util/base64.h"

#include <nettle/base64.h>

namespace engine {
namespace {

int SextetOf(char c) {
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

std::string Describe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
        return std::string("'") + c + "'";
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    return std::string("byte 0x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

// nettle's decoder skips whitespace and accepts odd padding; we want one text per byte string.
Result<std::size_t> CheckStrict(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Failure{"not Base64: length " + std::to_string(text.size()) +
                       " is not a multiple of 4"};
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    const std::size_t dataEnd = text.size() - padding;
    for (std::size_t i = 0; i < dataEnd; ++i) {
        if (SextetOf(text[i]) < 0) {
            return Failure{"not Base64: " + Describe(text[i]) + " at offset " + std::to_string(i)};
        }
    }
    if (padding > 0) {
        // The last data character may carry only the bits that make whole bytes.
        const int last = SextetOf(text[dataEnd - 1]);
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
    std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    base64_encode_raw(out.data(), data.size(), data.data());
    return out;
}

Result<Bytes> Base64Decode(std::string_view text) {
    const Result<std::size_t> size = CheckStrict(text);
    if (!size) {
        return Failure{size.error()};
    }
    Bytes out(BASE64_DECODE_LENGTH(text.size()));
    base64_decode_ctx context;
    base64_decode_init(&context);
    std::size_t written = out.size();
    if (base64_decode_update(&context, &written, out.data(), text.size(), text.data()) != 1 ||
        base64_decode_final(&context) != 1 || written != *size) {
        return Failure{"not Base64: the decoder rejected the text"};
    }
    out.resize(written);
    return out;
}

}  // namespace engine
