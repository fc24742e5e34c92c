#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Number of code points in well-formed UTF-8 text (continuation bytes are not counted).
std::size_t Utf8Length(std::string_view text);

}  // namespace engine
