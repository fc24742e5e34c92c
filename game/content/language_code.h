#pragma once

#include <functional>
#include <string>

namespace Gravewick {

/// The player's language code ("ko", "en", "jp", "zh") for texts that code asks for. The
/// player manager installs the reader of its option record; until then the code is "ko",
/// a new player's language.
void SetLanguageCodeSource(std::function<std::string()> source);
std::string CurrentLanguageCode();

}  // namespace Gravewick
