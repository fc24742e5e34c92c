#pragma once

#include <string>

#include "engine/core/component_registry.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace engine {

/// A text in the object's rectangle, drawn with the default face (Noto Sans CJK, so Korean,
/// Japanese, Chinese and Latin show). The layout is kept until the text, its settings, its
/// rectangle or its scale on the screen change; glyphs are rasterised once per size.
/// Fields: "text", "size" (reference pixels), "color", "alignment" ("UpperLeft" …
/// "MiddleCenter" … "LowerRight"), "wrap", "richText" (<color=#RRGGBB>…</color>),
/// "lineSpacing", "maxVisibleCharacters" (-1: all), "raycastTarget" (false by default).
/// Bindable: "text" (any value, shown as text), "size", "maxVisibleCharacters", Graphic's.
class Text : public Graphic {
public:
    ENGINE_COMPONENT(Text)

    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    Text();

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    Alignment alignment() const { return alignment_; }
    void SetAlignment(Alignment a);
    bool wrap() const { return wrap_; }
    void SetWrap(bool on);
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);

    /// How many characters show, counted from the start; negative shows them all.
    int maxVisibleCharacters() const { return maxVisible_; }
    void SetMaxVisibleCharacters(int n) { maxVisible_ = n; }
    /// The number of characters a reader sees: every character of the text once the markup
    /// is taken out, spaces included, line breaks not.
    int visibleCharacterCount() const;
    /// The text without markup, as code points.
    const std::u32string& displayedCharacters() const;

    /// The layout of the last draw (or of ForceLayout); empty before either.
    const TextLayoutResult& layout() const { return layout_; }
    /// Lays the text out now for the object's last known rectangle and scale.
    void ForceLayout();

    void Deserialize(FieldReader& f) override;
    bool SetBoundProperty(std::string_view name, const BoundValue& value) override;
    void Paint(UiPainter& painter, const UiFrame& frame) override;

protected:
    void OnColorChanged() override { parsedDirty_ = layoutDirty_ = true; }

private:
    void EnsureParsed() const;
    bool EnsureLayout(Vec2 rectSize, float pixelScale);

    std::string text_;
    float fontSize_ = 32;
    Alignment alignment_ = Alignment::UpperLeft;
    bool wrap_ = true;
    bool richText_ = true;
    float lineSpacing_ = 1;
    int maxVisible_ = -1;

    mutable RichText parsed_;
    mutable bool parsedDirty_ = true;
    TextLayoutResult layout_;
    bool layoutDirty_ = true;
    Vec2 layoutRect_{-1, -1};
    float layoutScale_ = 0;
    int layoutPixelSize_ = 0;
    bool fontFailed_ = false;
    Vec2 lastRect_{};
    float lastScale_ = 0;
};

}  // namespace engine
