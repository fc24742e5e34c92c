/*
 * Splits marked-up UTF-8 into code points with a colour for each, and can turn the code points
 * back into plain UTF-8. ParseRichText walks the bytes once, letting ReadTag try each '<' and
 * passing everything else to NextCodePoint. Open colour spans are kept on a stack whose top
 * colours the next character.
 */
#include "engine/ui/rich_text.h"

#include <optional>

namespace engine {

namespace {

// Decodes one code point at `i` and moves past it.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    // Needs i < s.size(). At least one byte is consumed on every path, which keeps the caller's
    // loop moving.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end, or broken below, gives up just its first byte, so the bytes
    // after it are decoded afresh.
    if (i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(len);
    const bool overlong =
        (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    // Overlong forms, surrogates and values past the Unicode range are consumed whole and become
    // one replacement character.
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    return cp;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    // Alpha stays 1 for six digits; "FF8000" gives 1, about 0.5, 0 and 1.
    float parts[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < hex.size() / 2; ++k) {
        const int hi = HexDigit(hex[2 * k]), lo = HexDigit(hex[2 * k + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        parts[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return Color(parts[0], parts[1], parts[2], parts[3]);
}

// A tag at `i` (which holds '<'): its length and what it does.
struct Tag {
    size_t length = 0;
    bool open = false;
    Color color;
};

// Returns nothing for an unknown or unclosed tag, which tells the caller to treat '<' as ordinary
// text.
std::optional<Tag> ReadTag(std::string_view s, size_t i) {
    const size_t close = s.find('>', i);
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::string_view body = s.substr(i + 1, close - i - 1);
    Tag t;
    t.length = close - i + 1;
    // open is still false here, which marks a closing tag.
    if (body == "/color")
        return t;
    constexpr std::string_view kOpen = "color=#";
    if (body.substr(0, kOpen.size()) == kOpen) {
        if (auto c = ParseHexColor(body.substr(kOpen.size()))) {
            t.open = true;
            t.color = *c;
            return t;
        }
    }
    return std::nullopt;
}

// Picks the shortest encoding: 0x20AC takes three bytes, E2 82 AC.
void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void ParseRichText(std::string_view text, Color base, bool markup, RichText& out) {
    out.characters.clear();
    out.colors.clear();
    std::vector<Color> stack;
    size_t i = 0;
    while (i < text.size()) {
        if (markup && text[i] == '<') {
            if (auto tag = ReadTag(text, i)) {
                if (tag->open) {
                    Color c = tag->color;
                    // Scaled by the base alpha alone, not by an enclosing span's: alpha 0.5 in a
                    // base of 0.5 gives 0.25 at any depth.
                    c.a *= base.a;
                    stack.push_back(c);
                } else if (!stack.empty()) {
                    // A closing tag with no open span changes no colour, but is still taken out of
                    // the text.
                    stack.pop_back();
                }
                i += tag->length;
                continue;
            }
        }
        out.characters.push_back(NextCodePoint(text, i));
        // Pushed together with the character, so both arrays keep the same length and index.
        out.colors.push_back(stack.empty() ? base : stack.back());
    }
}

std::string StripRichText(std::string_view text) {
    RichText rt;
    ParseRichText(text, Color::White(), true, rt);
    std::string out;
    for (char32_t c : rt.characters)
        AppendUtf8(c, out);
    return out;
}

}  // namespace engine
