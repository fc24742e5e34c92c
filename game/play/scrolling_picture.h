#pragma once

#include <memory>

#include "engine/core/asset_ref.h"
#include "engine/core/component_registry.h"
#include "engine/ui/graphic.h"

namespace engine {
struct Sprite;
}

namespace Gravewick {

/// A picture that repeats across its rectangle through a texture rectangle: "uvRect"
/// [x, y, width, height] in picture widths and heights (x, y the top-left corner; a width of 2
/// shows it twice across). Moving the rectangle's corner scrolls the picture.
/// Fields: "sprite", "uvRect", and Graphic's ("color", "raycastTarget", "bind").
class ScrollingPicture : public engine::Graphic {
public:
    ENGINE_COMPONENT(ScrollingPicture)

    struct UvRect {
        float x = 0, y = 0, width = 1, height = 1;
        bool operator==(const UvRect&) const = default;
    };

    const UvRect& uvRect() const { return uvRect_; }
    void SetUvRect(const UvRect& rect) { uvRect_ = rect; }
    void SetSprite(const engine::AssetRef& ref);

    void Deserialize(engine::FieldReader& f) override;
    void Awake() override;
    void Paint(engine::UiPainter& painter, const engine::UiFrame& frame) override;

private:
    engine::AssetRef spriteRef_;
    std::shared_ptr<const engine::Sprite> sprite_;
    UvRect uvRect_;
};

}  // namespace Gravewick
