#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace Gravewick {

/// The player's language code ("ko", "en", "jp", "zh") for texts that code asks for. The
/// player manager installs the reader of its option record; until then the code is "ko",
/// a new player's language.
void SetLanguageCodeSource(std::function<std::string()> source);
std::string CurrentLanguageCode();

/// The interface languages: Korean, English, Japanese, Chinese.
inline constexpr std::array<std::string_view, 4> kLanguageCodes = {"ko", "en", "jp", "zh"};
bool IsLanguageCode(std::string_view code);

}  // namespace Gravewick
