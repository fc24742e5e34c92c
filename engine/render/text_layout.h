#pragma once

#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vec2.h"

namespace engine {

class Font;

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

/// The box a text is laid out in, in pixels.
struct TextLayoutOptions {
    float width = 0;
    float height = 0;
    bool wrap = true;  ///< break lines at the box width (at spaces, or between CJK characters)
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    float lineSpacing = 1;  ///< multiple of the font's line skip
};

/// One drawn glyph: its quad in pixels from the box's bottom-left (y up), its atlas part, its
/// colour and its character index (the position among the text's visible characters).
struct LaidGlyph {
    Vec2 min, max;
    Vec2 uvMin, uvMax;  ///< atlas coordinates of the quad's top-left and bottom-right
    int page = 0;
    int index = 0;
    Color color;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;  ///< in reading order, spaces left out
    int characterCount = 0;         ///< every code point but line breaks
    int lineCount = 0;
    Vec2 extent;  ///< width of the widest line and height of all lines, pixels
};

/// Lays `text` (code points, one colour each) out in the box. Line breaks ('\n') always
/// break; with wrapping, a line breaks after a space or before and after a CJK character,
/// and a word wider than the box breaks where it overflows.
void LayOutText(Font& font, std::span<const char32_t> text, std::span<const Color> colors,
                const TextLayoutOptions& options, TextLayoutResult& out);

/// True for Han, kana, Hangul and full-width forms: scripts that break between characters.
bool BreaksAroundCharacter(char32_t c);

}  // namespace engine
