/*
 * Follows text from markup to placed glyphs. Parsing turns a string into characters and a parallel
 * list of colours; layout takes such a pair with a font and a box and produces glyphs, lines and
 * counts. The parser and layout are tested directly, and the widget's character count through a
 * built Text object. Line widths are given in multiples of measured glyph advances, so wrapping
 * expectations do not depend on the face's exact metrics.
 */
#include <gmock/gmock.h>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

constexpr Color kRed{1, 0, 0, 1};
// Half transparent on purpose: a tag's colour is expected to have its alpha multiplied by the
// base's, which an opaque base would not show.
constexpr Color kBase{0.5f, 0.5f, 0.5f, 0.5f};

// The colour string needs one letter for each character left after parsing, because the test
// indexes it by that position.
struct RichCase {
    const char* text;
    const char32_t* characters;
    const char* colors;  // per character: 'b' base, 'r' red (alpha halved by base), 'g' green
};

void PrintTo(const RichCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class RichTextCases : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextCases, TagsColourTheirSpanAndLeaveTheText) {
    const RichCase c = GetParam();
    RichText rt;
    ParseRichText(c.text, kBase, true, rt);
    EXPECT_EQ(rt.characters, std::u32string(c.characters));
    // Stops the test here on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(rt.colors.size(), rt.characters.size());
    for (size_t i = 0; i < rt.colors.size(); ++i) {
        Color want = kBase;
        // Red written without alpha counts as opaque and ends at 0.5. The green tag's alpha of 80
        // hex is 128/255, which the base halves to about 0.25.
        if (c.colors[i] == 'r')
            want = {1, 0, 0, 0.5f};
        else if (c.colors[i] == 'g')
            want = {0, 1, 0, 128.f / 255.f * 0.5f};
        EXPECT_EQ(rt.colors[i], want) << "character " << i;
    }
}

// Closing an inner tag returns to the outer colour, an unclosed tag runs to the end, and a stray
// closing tag vanishes. An unrecognised opening tag stays as text, although its closing tag is
// still removed.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextCases,
    ::testing::Values(
        RichCase{"plain", U"plain", "bbbbb"},
        RichCase{"a<color=#FF0000>bc</color>d", U"abcd", "brrb"},
        RichCase{"<color=#ff0000>x<color=#00FF0080>y</color>z</color>", U"xyz", "rgr"},
        RichCase{"점수 <color=#FF0000>3</color>", U"점수 3", "bbbr"},
        RichCase{"a<color=red>b</color>", U"a<color=red>b", "bbbbbbbbbbbbb"},  // not a tag
        RichCase{"a</color>b<", U"ab<", "bbb"}, RichCase{"<color=#FF0000>open", U"open", "rrrr"}));

TEST(RichText, MarkupOffKeepsTagsAsText) {
    RichText rt;
    ParseRichText("<color=#FF0000>x</color>", kRed, false, rt);
    // 15 characters of opening tag, the x and 8 of closing tag.
    EXPECT_EQ(rt.characters.size(), 24u);
    EXPECT_EQ(StripRichText("가<color=#00FF00>나</color>다"), "가나다");
}

TEST(RichText, BrokenUtf8ReadsAsReplacementCharacters) {
    RichText rt;
    ParseRichText("a\xC3(b\xE2\x82", kBase, true, rt);
    // The byte C3 lacks its continuation, so it alone is replaced and the bracket after it
    // survives. The truncated pair at the end gives one replacement for each byte.
    EXPECT_EQ(rt.characters, (std::u32string{U'a', 0xFFFD, U'(', U'b', 0xFFFD, 0xFFFD}));
}

TEST_F(UiTest, VisibleCharacterCountLeavesOutMarkupAndLineBreaks) {
    auto& o = Build(R"({"name":"T","components":[{"type":"Text",
        "text":"<color=#FF0000>AB</color>C\nD E"}]})");
    auto* t = o.GetComponent<Text>();
    // A, B, C, D, the space and E count; the tags and the line break do not.
    EXPECT_EQ(t->visibleCharacterCount(), 6);
    t->SetText("ABC");
    EXPECT_EQ(t->visibleCharacterCount(), 3);
    t->SetText("");
    EXPECT_EQ(t->visibleCharacterCount(), 0);
}

class TextLayoutTest : public ::testing::Test {
protected:
    // Asks the library each time. The rasterising test relies on getting the same font back for
    // the same size.
    Font& font() { return fonts.Get(20); }
    TextLayoutResult Lay(std::u32string text, float width, bool wrap = true,
                         TextAlignH h = TextAlignH::Left) {
        TextLayoutOptions o;
        o.width = width;
        o.height = 200;
        o.wrap = wrap;
        o.alignH = h;
        TextLayoutResult r;
        // Layout takes one colour per character, so the list is sized from the text.
        std::vector<Color> colors(text.size(), Color::White());
        LayOutText(font(), text, colors, o, r);
        return r;
    }
    float Advance(char32_t c) { return font().Glyph(c).advance; }
    FontLibrary fonts;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenCjkCharacters) {
    const float w = Advance(U'a');
    EXPECT_EQ(Lay(U"aaa aaa", w * 5).lineCount, 2);  // "aaa " | "aaa"
    EXPECT_EQ(Lay(U"aaa aaa", w * 5, false).lineCount, 1);
    EXPECT_EQ(Lay(U"aaaaaaa", w * 5).lineCount, 2);  // a long word breaks where it overflows
    // A trailing line break opens a third, empty line.
    EXPECT_EQ(Lay(U"a\nb\n", w * 5).lineCount, 3);
    const float k = Advance(U'한');
    // Six characters at three and a half per line need two lines although there is no space to
    // break at.
    EXPECT_EQ(Lay(U"日本語の文章", k * 3.5f).lineCount, 2);
    EXPECT_EQ(Lay(U"中文文本", k * 4.5f).lineCount, 1);

    // Glyph rows descend line by line; indexes skip line breaks only.
    auto r = Lay(U"ab\ncd", w * 10);
    ASSERT_EQ(r.glyphs.size(), 4u);
    EXPECT_GT(r.glyphs[0].min.y, r.glyphs[2].max.y - 1);
    // The glyph for c is fourth in the text, after the line break, yet has index 2.
    EXPECT_EQ(r.glyphs[2].index, 2);
    EXPECT_EQ(r.characterCount, 4);
}

TEST_F(TextLayoutTest, AlignmentMovesLinesWithinTheBox) {
    auto left = Lay(U"ab", 300, true, TextAlignH::Left);
    auto right = Lay(U"ab", 300, true, TextAlignH::Right);
    auto centre = Lay(U"ab", 300, true, TextAlignH::Center);
    ASSERT_EQ(left.glyphs.size(), 2u);
    const float shift = right.glyphs[0].min.x - left.glyphs[0].min.x;
    // Right alignment moves the line by all the free width and centring by half of it; the
    // tolerance leaves room for rounding to whole pixels.
    EXPECT_NEAR(shift, 300 - left.extent.x, 1.01);
    EXPECT_NEAR(centre.glyphs[0].min.x - left.glyphs[0].min.x, shift / 2, 1.01);
}

TEST_F(TextLayoutTest, GlyphsAreRasterisedOncePerSize) {
    Lay(U"한국어 日本語 中文 abc", 1000);
    const size_t once = font().rasterisedCount();
    EXPECT_GT(once, 0u);
    // Laying out the same text at another width must reuse the glyphs already drawn.
    for (int i = 0; i < 3; ++i)
        Lay(U"한국어 日本語 中文 abc", 500);
    EXPECT_EQ(font().rasterisedCount(), once);
    // Korean, Japanese and Chinese all come from the one face.
    for (char32_t c : {U'한', U'の', U'语', U'A'})
        EXPECT_GE(font().Glyph(c).page, 0) << static_cast<uint32_t>(c);
}

}  // namespace
