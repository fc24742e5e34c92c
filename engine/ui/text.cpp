/*
 * Turns a string with optional colour markup into textured quads, in three stages: parse, lay out,
 * draw. The setters only mark what went stale; a stale parse goes with a stale layout, because the
 * layout is built from the parsed characters and colours. Paint records the rectangle and scale,
 * has the layout refreshed if needed, then appends the glyphs to the painter. The layout is kept
 * in font pixels, so Paint maps it back to the rectangle's units before going to the screen.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/font.h"
#include "engine/ui/ui_painter.h"

namespace engine {

Text::Text() {
    SetRaycastTarget(false);
}

void Text::SetText(std::string text) {
    if (text == text_)
        return;
    text_ = std::move(text);
    parsedDirty_ = layoutDirty_ = true;
}

void Text::SetFontSize(float size) {
    if (size == fontSize_)
        return;
    fontSize_ = size;
    layoutDirty_ = true;
}

void Text::SetAlignment(Alignment a) {
    if (a != alignment_)
        alignment_ = a, layoutDirty_ = true;
}

void Text::SetWrap(bool on) {
    if (on != wrap_)
        wrap_ = on, layoutDirty_ = true;
}

void Text::SetRichText(bool on) {
    if (on != richText_)
        richText_ = on, parsedDirty_ = layoutDirty_ = true;
}

void Text::SetLineSpacing(float s) {
    if (s != lineSpacing_)
        lineSpacing_ = s, layoutDirty_ = true;
}

void Text::EnsureParsed() const {
    if (!parsedDirty_)
        return;
    // The current colour goes into the parsed colours, which is why OnColorChanged marks the parse
    // stale too.
    ParseRichText(text_, color(), richText_, parsed_);
    parsedDirty_ = false;
}

int Text::visibleCharacterCount() const {
    EnsureParsed();
    int n = 0;
    for (char32_t c : parsed_.characters)
        n += c != U'\n' ? 1 : 0;
    return n;
}

const std::u32string& Text::displayedCharacters() const {
    EnsureParsed();
    return parsed_.characters;
}

// Returns false when there is no layout to draw. After one font failure it stops trying, so the
// error is logged once and not on every frame.
bool Text::EnsureLayout(Vec2 rectSize, float pixelScale) {
    if (fontFailed_)
        return false;
    EnsureParsed();
    // Fonts come in whole pixel sizes: size 15 at scale 1.5 gives 22.5, rounded to 23 if the
    // limits allow it.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize_ * pixelScale)),
                                     FontLibrary::kMinPixelSize, FontLibrary::kMaxPixelSize);
    if (!layoutDirty_ && rectSize == layoutRect_ && pixelScale == layoutScale_)
        return true;
    Font* font = nullptr;
    try {
        font = &Runtime::Current().Get<FontLibrary>().Get(pixelSize);
    } catch (const std::exception& e) {
        fontFailed_ = true;
        LogError("Text on '" + gameObject().HierarchyPath() + "': " + e.what());
        return false;
    }
    TextLayoutOptions o;
    // Laid out in screen pixels at the font's true size, so glyphs land on whole pixels.
    const float k = static_cast<float>(pixelSize) / std::max(fontSize_, 1e-3f);
    // With that 23-pixel font k is 23/15, so a width of 300 units becomes 460 layout pixels.
    // Scaling by pixelScale instead would ignore the rounding and clamping, and lines would wrap
    // at the wrong width.
    o.width = rectSize.x * k;
    o.height = rectSize.y * k;
    o.wrap = wrap_;
    // Alignment counts row by row, three to a row: MiddleRight is 5, so column 5 % 3 = 2 and row 5
    // / 3 = 1. Its order must also match the name list in Deserialize.
    const int a = static_cast<int>(alignment_);
    o.alignH = static_cast<TextAlignH>(a % 3);
    o.alignV = static_cast<TextAlignV>(a / 3);
    o.lineSpacing = lineSpacing_;
    LayOutText(*font, parsed_.characters, parsed_.colors, o, layout_);
    layoutRect_ = rectSize;
    layoutScale_ = pixelScale;
    layoutPixelSize_ = pixelSize;
    layoutDirty_ = false;
    return true;
}

// Does nothing until a Paint has supplied a positive scale.
void Text::ForceLayout() {
    if (lastScale_ > 0)
        EnsureLayout(lastRect_, lastScale_);
}

void Text::Deserialize(FieldReader& f) {
    f.Read("text", text_);
    f.Read("size", fontSize_);
    f.ReadEnum("alignment", alignment_,
               {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    f.Read("wrap", wrap_);
    f.Read("richText", richText_);
    f.Read("lineSpacing", lineSpacing_);
    f.Read("maxVisibleCharacters", maxVisible_);
    if (fontSize_ <= 0)
        f.Fail("size", "must be positive");
    ReadGraphicFields(f);
}

bool Text::SetBoundProperty(std::string_view name, const BoundValue& value) {
    if (name == "text") {
        if (std::holds_alternative<ContextPtr>(value))
            return false;
        SetText(ToDisplayString(value));
        return true;
    }
    if (name == "size") {
        if (auto n = AsNumber(value); n && *n > 0) {
            SetFontSize(static_cast<float>(*n));
            return true;
        }
        return false;
    }
    if (name == "maxVisibleCharacters") {
        if (auto n = AsNumber(value)) {
            // The cast drops the fraction: 2.9 becomes 2.
            SetMaxVisibleCharacters(static_cast<int>(*n));
            return true;
        }
        return false;
    }
    return Graphic::SetBoundProperty(name, value);
}

void Text::Paint(UiPainter& painter, const UiFrame& frame) {
    const Color c = DrawColor(frame);
    // Glyphs are made for the canvas's scale; an object's own scale (a press or pop
    // animation) stretches them rather than rasterising every size on the way.
    const float scale = frame.canvasScale;
    // Recorded before the early exits, so ForceLayout also works for text that is transparent or
    // empty at the moment.
    lastRect_ = frame.rect.size();
    lastScale_ = scale;
    if (c.a <= 0 || scale <= 0 || text_.empty())
        return;
    if (!EnsureLayout(frame.rect.size(), scale))
        return;
    Font& font = Runtime::Current().Get<FontLibrary>().Get(layoutPixelSize_);
    // Layout pixels back to interface units of the rectangle, then to the screen.
    const float k = std::max(fontSize_, 1e-3f) / static_cast<float>(layoutPixelSize_);
    const Affine2D& m = frame.toScreen;
    // True without rotation or shear; only then do two opposite corners describe the whole quad.
    const bool axisAligned = m.b == 0 && m.c == 0;
    int page = -1;
    for (const LaidGlyph& g : layout_.glyphs) {
        // Stopping at the first hidden glyph relies on the glyphs being in index order. A limit of
        // 3 draws indices 0 to 2.
        if (maxVisible_ >= 0 && g.index >= maxVisible_)
            break;
        // The picture must be set before the quad is appended, since a change of picture sends off
        // what was gathered under the old one.
        if (g.page != page) {
            page = g.page;
            painter.UsePicture(font.Page(page));
        }
        Color gc = g.color * tint();
        gc.a *= frame.alpha;
        Vec2 p0 = m.Apply(frame.rect.min + g.min * k);
        Vec2 p1 = m.Apply(frame.rect.min + g.max * k);
        if (axisAligned) {
            // Whole pixels keep small glyphs sharp.
            const Vec2 size = p1 - p0;
            // The size is rounded on its own so that a glyph keeps its width wherever it lands:
            // from 10.4 with width 7.3 it covers 10 to 17, while rounding the far edge, 17.7,
            // would make it 8 wide.
            p0 = {std::round(p0.x), std::round(p0.y)};
            p1 = p0 + Vec2{std::round(size.x), std::round(size.y)};
            // Texture v runs against y here, so the corner at min takes uvMax.y.
            AppendQuad({p0, gc, {g.uvMin.x, g.uvMax.y}}, {{p1.x, p0.y}, gc, g.uvMax},
                       {p1, gc, {g.uvMax.x, g.uvMin.y}}, {{p0.x, p1.y}, gc, g.uvMin},
                       painter.vertices(), painter.indices());
        } else {
            const Vec2 a = frame.rect.min + g.min * k, b = frame.rect.min + g.max * k;
            AppendQuad({m.Apply(a), gc, {g.uvMin.x, g.uvMax.y}}, {m.Apply({b.x, a.y}), gc, g.uvMax},
                       {m.Apply(b), gc, {g.uvMax.x, g.uvMin.y}}, {m.Apply({a.x, b.y}), gc, g.uvMin},
                       painter.vertices(), painter.indices());
        }
    }
}

}  // namespace engine
