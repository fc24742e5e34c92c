#pragma once

#include <memory>

#include "engine/core/asset_ref.h"
#include "engine/core/component_registry.h"
#include "engine/ui/graphic.h"

namespace engine {

struct Sprite;

/// A picture (or plain colour) filling the object's rectangle.
/// Fields: "sprite" (asset), "color", "imageType" ("Simple", "Sliced": nine-slice by the sprite's
/// border, "Filled"), "fillMethod" ("Horizontal", "Vertical", "Radial360"), "fillOrigin"
/// (Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right,
/// 2 top, 3 left), "fillClockwise", "fillAmount" (0..1), "preserveAspect", "raycastTarget",
/// "alphaHitThreshold" (0..1: a pointer stops only where the picture is at least this opaque;
/// 0, the default, takes the whole rectangle).
/// Bindable: "sprite" (an asset, or its "bundle:path" text), "fillAmount" (number), and
/// Graphic's.
class Image : public Graphic {
public:
    ENGINE_COMPONENT(Image)

    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    const AssetRef& spriteRef() const { return spriteRef_; }
    /// Loads the sprite from the assets (errors are logged once, naming object and asset;
    /// the image then draws its plain colour).
    void SetSprite(const AssetRef& ref);
    void SetSprite(std::shared_ptr<const Sprite> sprite);

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw) { fillClockwise_ = cw; }
    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    /// Sets the object's rectangle size to the sprite's size in reference pixels.
    void SetNativeSize();

    void Deserialize(FieldReader& f) override;
    void Awake() override;
    bool SetBoundProperty(std::string_view name, const BoundValue& value) override;
    void Paint(UiPainter& painter, const UiFrame& frame) override;
    bool AcceptsHit(Vec2 local, const UiRect& rect) const override;
    float alphaHitThreshold() const { return alphaHitThreshold_; }
    void SetAlphaHitThreshold(float threshold) { alphaHitThreshold_ = threshold; }

private:
    void PaintSliced(UiPainter& painter, const UiFrame& frame, const UiRect& r, Color c);
    void PaintFilled(UiPainter& painter, const UiFrame& frame, const UiRect& r, Color c);

    AssetRef spriteRef_;
    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    float alphaHitThreshold_ = 0;
};

}  // namespace engine
