/*
 * Places the glyphs of a text inside a box, in pixels with y up. LayOutText first splits the text
 * into half-open ranges of code points, then numbers the characters, finds the first baseline from
 * the height of all lines, and finally walks each line twice: once to measure it for alignment,
 * once to emit quads. Both walks must add kerning and advance alike, or aligned lines would drift
 * from their measured width.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"

namespace engine {

bool BreaksAroundCharacter(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul jamo
           (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, Han
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);
}

namespace {

struct Line {
    size_t begin, end;
};

// A prev of 0 marks the start of a line, where there is no pair to kern.
float Advance(Font& font, char32_t prev, char32_t c) {
    float a = font.Glyph(c).advance;
    if (prev != 0)
        a += font.Kerning(prev, c);
    return a;
}

}  // namespace

void LayOutText(Font& font, std::span<const char32_t> text, std::span<const Color> colors,
                const TextLayoutOptions& options, TextLayoutResult& out) {
    out.glyphs.clear();
    out.characterCount = 0;
    out.lineCount = 0;
    out.extent = {};
    const size_t n = text.size();

    // Break into lines.
    std::vector<Line> lines;
    size_t i = 0;
    while (true) {
        const size_t start = i;
        float x = 0;
        size_t breakAt = 0;  // 0: no break opportunity on this line yet
        char32_t prev = 0;
        bool ended = false;
        for (; i < n; ++i) {
            const char32_t c = text[i];
            if (c == U'\n') {
                lines.push_back({start, i});
                ++i;
                ended = true;
                break;
            }
            const bool cjk = BreaksAroundCharacter(c);
            // A break before this character must be noted ahead of the overflow test, so that the
            // character itself can move to the next line.
            if (cjk && i > start)
                breakAt = i;
            const float adv = Advance(font, prev, c);
            // A space never causes a wrap; it may hang over the edge. Requiring i > start leaves
            // at least one character on each line, so the loop advances even in a box narrower
            // than a glyph. With advances of 10, no kerning and a width of 50, "abc defg"
            // overflows at "e" and goes back to the break after the space, giving "abc " and
            // "defg".
            if (options.wrap && c != U' ' && i > start && x + adv > options.width) {
                const size_t end = breakAt > start ? breakAt : i;
                lines.push_back({start, end});
                i = end;
                while (i < n && text[i] == U' ')
                    ++i;
                ended = true;
                break;
            }
            x += adv;
            prev = c;
            if (c == U' ' || cjk)
                breakAt = i + 1;
        }
        // Empty text, or text ending in a line break, gets an empty last line here, so there is at
        // least one line.
        if (!ended) {
            lines.push_back({start, n});
            break;
        }
        if (i >= n && text[n - 1] != U'\n')
            break;  // the text ended exactly at a wrap
    }

    // Visible-character index of every code point.
    std::vector<int> index(n);
    // A line break takes no number: in "ab\ncd" the "c" has index 2. Spaces do take one.
    for (size_t k = 0; k < n; ++k) {
        index[k] = out.characterCount;
        if (text[k] != U'\n')
            ++out.characterCount;
    }

    const float lineHeight = std::round(font.lineSkip() * options.lineSpacing);
    const float ascent = font.ascent();
    const float descent = font.descent();
    // Descent is subtracted, so it counts as negative below the baseline. With ascent 16, descent
    // -4, line height 24 and two lines the block is 44 high; Middle in a box of 100 puts the first
    // baseline at 56, and the block spans 28 to 72.
    const float blockHeight =
        ascent - descent + lineHeight * static_cast<float>(lines.size() > 0 ? lines.size() - 1 : 0);
    float baseline = 0;
    switch (options.alignV) {
        case TextAlignV::Top:
            baseline = options.height - ascent;
            break;
        case TextAlignV::Middle:
            baseline = (options.height + blockHeight) * 0.5f - ascent;
            break;
        case TextAlignV::Bottom:
            baseline = blockHeight - ascent;
            break;
    }
    baseline = std::round(baseline);
    out.lineCount = static_cast<int>(lines.size());
    out.extent.y = blockHeight;

    for (const Line& line : lines) {
        // Width without trailing spaces, for alignment.
        float width = 0, pen = 0;
        char32_t prev = 0;
        for (size_t k = line.begin; k < line.end; ++k) {
            pen += Advance(font, prev, text[k]);
            prev = text[k];
            if (text[k] != U' ')
                width = pen;
        }
        out.extent.x = std::max(out.extent.x, width);
        float x = 0;
        if (options.alignH == TextAlignH::Center)
            x = (options.width - width) * 0.5f;
        else if (options.alignH == TextAlignH::Right)
            x = options.width - width;
        x = std::round(x);
        prev = 0;
        for (size_t k = line.begin; k < line.end; ++k) {
            const char32_t c = text[k];
            if (prev != 0)
                x += font.Kerning(prev, c);
            const GlyphInfo& g = font.Glyph(c);
            if (g.page >= 0) {
                LaidGlyph lg;
                lg.min = {x + g.min.x, baseline + g.min.y};
                lg.max = {x + g.max.x, baseline + g.max.y};
                lg.uvMin = g.uvMin;
                lg.uvMax = g.uvMax;
                lg.page = g.page;
                lg.index = index[k];
                // Characters past the end of colors are drawn white.
                lg.color = k < colors.size() ? colors[k] : Color::White();
                out.glyphs.push_back(lg);
            }
            x += g.advance;
            prev = c;
        }
        baseline -= lineHeight;
    }
}

}  // namespace engine
