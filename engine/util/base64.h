#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/util/bytes.h"
#include "engine/util/result.h"

namespace engine {

// Standard alphabet ("+", "/"), "=" padding, no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> data);

// Strict: only the standard alphabet, length a multiple of four, padding only at the end,
// unused bits zero, no whitespace. Malformed text is a failure naming the first fault
// (corrupt input is expected, so it is a value, not an exception).
Result<Bytes> Base64Decode(std::string_view text);

}  // namespace engine
