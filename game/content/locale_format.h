#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/util/composite_format.h"

namespace Gravewick {

/// Picks each Korean particle written in both forms ("(으)로", "을(를)", "이(가)", "은(는)",
/// "과(와)", "(이)나", …) by the word before it: the form with 으/이/을/은/과 after a final
/// consonant, the other after a vowel; "(으)로" takes 로 after ㄹ as well. Digits count by their
/// Korean reading (3 → 삼, 10 → 십, 2 → 이); any other character (Latin, punctuation, nothing)
/// takes the vowel form. A particle right after an unfilled "{0}" is left for the formatted
/// text. Texts without such particles come back unchanged, so every language can pass.
std::string ChooseParticles(std::string_view text);

/// A locale text with its values: composite formatting ("{0}", "{1}", …), then the particles
/// chosen for what was filled in. Throws engine::FormatError when the text does not fit.
std::string FormatLocaleTextList(std::string_view text, std::span<const engine::FormatArg> args);

template <class... Args>
std::string FormatLocaleText(std::string_view text, const Args&... args) {
    return ChooseParticles(engine::Format(text, args...));
}

}  // namespace Gravewick
