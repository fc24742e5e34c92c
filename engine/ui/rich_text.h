#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine {

/// A text with its markup taken out: one code point and one colour per character.
struct RichText {
    std::u32string characters;
    std::vector<Color> colors;
};

/// Reads `<color=#RRGGBB>…</color>` (also #RRGGBBAA, nested) out of UTF-8 text; characters
/// outside any span get `base`, characters inside get the span's colour with its alpha
/// multiplied by base's. A tag that is not well formed stays in the text as written.
/// Bytes that are not UTF-8 read as U+FFFD. With `markup` false, nothing is a tag.
void ParseRichText(std::string_view text, Color base, bool markup, RichText& out);

/// The text without its tags, as UTF-8 (what a reader sees).
std::string StripRichText(std::string_view text);

}  // namespace engine
