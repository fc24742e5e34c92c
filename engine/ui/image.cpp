/*
 * Draws a sprite, or a plain coloured rectangle when there is none, as a single quad, a nine-part
 * frame or a partial fill. Deserialize records the sprite reference and Awake loads it; a binding
 * can replace it later. Paint works out the colour and rectangle, selects the picture and passes
 * on to the painter for the image type, which appends vertices and indices to the shared lists.
 * AcceptsHit reads the same picture to let the pointer through its transparent parts.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/render/picture.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_painter.h"

namespace engine {

namespace {

// Maps a point given as a fraction of the drawn rectangle to the screen and the picture.
struct QuadMapper {
    // Held by reference, so a mapper must not outlive the frame it was built from.
    const UiFrame& frame;
    UiRect r;
    Vec2 uvMin, uvMax;  // top-left and bottom-right of the sprite in its picture
    Color color;

    Vertex2D At(Vec2 n) const {
        Vertex2D v;
        v.position = frame.toScreen.Apply(r.PointAt(n));
        v.color = color;
        // The vertical coordinate runs backwards because picture rows start at the top: n.y = 0
        // takes uvMax.y, the sprite's bottom edge.
        v.uv = {uvMin.x + (uvMax.x - uvMin.x) * n.x, uvMax.y + (uvMin.y - uvMax.y) * n.y};
        return v;
    }
};

// Finds where a ray from the centre of the unit square meets its edge, with 0° to the right and
// 90° up. The longer component is stretched to 0.5: 0° gives (1, 0.5) and 45° gives (1, 1).
// Working in fractions puts the corners at 45° steps whatever the real rectangle's proportions.
// The divisor cannot be zero, as one component is always at least about 0.7.
Vec2 BoundaryPoint(float degrees) {
    const float rad = degrees * std::numbers::pi_v<float> / 180.f;
    const Vec2 d{std::cos(rad), std::sin(rad)};
    const float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return {0.5f + d.x * t, 0.5f + d.y * t};
}

}  // namespace

void Image::SetSprite(const AssetRef& ref) {
    spriteRef_ = ref;
    // The old sprite is dropped first, so after a failed load the image shows its plain colour
    // instead of a picture that no longer matches the reference.
    sprite_.reset();
    if (ref.empty())
        return;
    try {
        sprite_ = Runtime::Current().Get<GraphicsServer>().sprites().Load(ref);
    } catch (const std::exception& e) {
        LogError("Image on '" + gameObject().HierarchyPath() + "': sprite '" + ref.ToString() +
                 "' cannot be loaded: " + e.what());
    }
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    // A sprite handed over directly has no known reference. Clearing it makes a later bound
    // reference count as different and load.
    spriteRef_ = {};
    sprite_ = std::move(sprite);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

void Image::SetNativeSize() {
    if (!sprite_)
        return;
    if (auto* rt = gameObject().GetComponent<RectTransform>())
        rt->SetSizeDelta(sprite_->size() * 100.f);
}

void Image::Deserialize(FieldReader& f) {
    f.Read("sprite", spriteRef_);
    f.ReadEnum("imageType", type_, {"Simple", "Sliced", "Filled"});
    f.ReadEnum("fillMethod", fillMethod_, {"Horizontal", "Vertical", "Radial360"});
    f.Read("fillOrigin", fillOrigin_);
    f.Read("fillClockwise", fillClockwise_);
    if (f.Read("fillAmount", fillAmount_))
        fillAmount_ = std::clamp(fillAmount_, 0.f, 1.f);
    f.Read("preserveAspect", preserveAspect_);
    // Written as a negated range so that NaN is refused as well.
    if (f.Read("alphaHitThreshold", alphaHitThreshold_) &&
        !(alphaHitThreshold_ >= 0 && alphaHitThreshold_ <= 1))
        f.Fail("alphaHitThreshold", "expected 0 to 1");
    // PaintFilled uses this value as an index into its table of four angles, so other values must
    // not get through.
    if (fillOrigin_ < 0 || fillOrigin_ > 3)
        f.Fail("fillOrigin", "expected 0 to 3");
    ReadGraphicFields(f);
}

bool Image::AcceptsHit(Vec2 local, const UiRect& rect) const {
    // At the default behaviour of a zero threshold, or with no picture to sample, the whole
    // rectangle takes the hit.
    if (alphaHitThreshold_ <= 0 || !sprite_ || !sprite_->picture)
        return true;
    const Vec2 size = rect.size();
    if (size.x <= 0 || size.y <= 0)
        return false;
    // The picture fills the rectangle; its rows run from the top.
    const float u = (local.x - rect.min.x) / size.x;
    const float v = (rect.max.y - local.y) / size.y;
    // The fractions are mapped into the sprite's own area of the picture, which may hold more than
    // this sprite.
    const int px = static_cast<int>(std::floor(sprite_->x + u * sprite_->width));
    const int py = static_cast<int>(std::floor(sprite_->y + v * sprite_->height));
    // Alpha is the top byte of the pixel. A byte of 128 gives about 0.502, which passes a
    // threshold of 0.5.
    const float alpha = static_cast<float>(sprite_->picture->PixelAt(px, py) >> 24) / 255.f;
    return alpha >= alphaHitThreshold_;
}

void Image::Awake() {
    // A sprite that was already set is kept and not loaded a second time.
    if (!spriteRef_.empty() && !sprite_)
        SetSprite(spriteRef_);
    Graphic::Awake();
}

bool Image::SetBoundProperty(std::string_view name, const BoundValue& value) {
    if (name == "sprite") {
        if (auto* r = std::get_if<AssetRef>(&value)) {
            // An equal reference is not loaded again unless its sprite is missing, which gives a
            // failed load another try.
            if (!(*r == spriteRef_) || !sprite_)
                SetSprite(*r);
            return true;
        }
        // An empty bound value removes the picture and counts as accepted.
        if (std::holds_alternative<std::monostate>(value)) {
            SetSprite(AssetRef{});
            return true;
        }
        if (auto* text = std::get_if<std::string>(&value)) {
            try {
                // Empty text also means no picture; Parse sees only text with something in it.
                const AssetRef ref = text->empty() ? AssetRef{} : AssetRef::Parse(*text);
                if (!(ref == spriteRef_) || !sprite_)
                    SetSprite(ref);
                return true;
            } catch (const std::invalid_argument&) {
                return false;  // not an asset reference: the binding reports it
            }
        }
        return false;
    }
    if (name == "fillAmount") {
        if (auto n = AsNumber(value)) {
            SetFillAmount(static_cast<float>(*n));
            return true;
        }
        return false;
    }
    return Graphic::SetBoundProperty(name, value);
}

void Image::Paint(UiPainter& painter, const UiFrame& frame) {
    const Color c = DrawColor(frame);
    if (c.a <= 0)
        return;
    UiRect r = frame.rect;
    if (preserveAspect_ && sprite_ && sprite_->width > 0 && sprite_->height > 0) {
        const float aspect = sprite_->width / sprite_->height;
        const Vec2 size = r.size();
        Vec2 fit = size;
        // Shrinks whichever side is too long for the sprite. A 200 × 100 rectangle with a square
        // sprite has ratio 2, above 1, so the width becomes 100 and the result is centred. The
        // small floor avoids dividing by a zero height.
        if (size.x / std::max(size.y, 1e-6f) > aspect)
            fit.x = size.y * aspect;
        else
            fit.y = size.x / aspect;
        const Vec2 centre = r.center();
        r = {centre - fit * 0.5f, centre + fit * 0.5f};
    }
    painter.UsePicture(sprite_ ? sprite_->picture.get() : nullptr);
    // A sliced image without a border falls through to the plain quad, while a filled one works
    // even without a sprite.
    if (type_ == Type::Sliced && sprite_ && sprite_->hasBorder()) {
        PaintSliced(painter, frame, r, c);
    } else if (type_ == Type::Filled) {
        PaintFilled(painter, frame, r, c);
    } else {
        QuadMapper m{frame, r, sprite_ ? sprite_->uvMin() : Vec2{0, 0},
                     sprite_ ? sprite_->uvMax() : Vec2{1, 1}, c};
        AppendQuad(m.At({0, 0}), m.At({1, 0}), m.At({1, 1}), m.At({0, 1}), painter.vertices(),
                   painter.indices());
    }
}

void Image::PaintSliced(UiPainter& painter, const UiFrame& frame, const UiRect& r, Color c) {
    const Sprite& s = *sprite_;
    // Border in interface units (100 reference pixels per unit of the sprite's own scale),
    // shrunk evenly when the rectangle is smaller than both borders together.
    const float unit = 100.f / s.pixelsPerUnit;
    // Borders are stored in the order left, bottom, right, top. With 50 pixels per unit, `unit` is
    // 2 and a 10-pixel border takes 20 interface units.
    float l = s.border[0] * unit, b = s.border[1] * unit, rt = s.border[2] * unit,
          t = s.border[3] * unit;
    const Vec2 size = r.size();
    if (l + rt > size.x && l + rt > 0) {
        // For borders of 30 and 10 in a width of 20, k is 0.5 and they become 15 and 5, leaving no
        // middle column.
        const float k = size.x / (l + rt);
        l *= k, rt *= k;
    }
    if (b + t > size.y && b + t > 0) {
        const float k = size.y / (b + t);
        b *= k, t *= k;
    }
    const float xs[4] = {r.min.x, r.min.x + l, r.max.x - rt, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b, r.max.y - t, r.max.y};
    const Vec2 uv0 = s.uvMin(), uv1 = s.uvMax();
    // Texture distance per sprite pixel. The texture cuts use the full border sizes even when the
    // drawn borders were shrunk, so corners are squeezed, not cropped.
    const float pw = static_cast<float>(uv1.x - uv0.x) / std::max(s.width, 1.f);
    const float ph = static_cast<float>(uv1.y - uv0.y) / std::max(s.height, 1.f);
    const float us[4] = {uv0.x, uv0.x + s.border[0] * pw, uv1.x - s.border[2] * pw, uv1.x};
    // Starts at uv1.y because ys runs upward from the bottom edge while picture rows run downward.
    const float vs[4] = {uv1.y, uv1.y - s.border[1] * ph, uv0.y + s.border[3] * ph, uv0.y};
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) {
            // Columns and rows without any extent are skipped, such as the middle when the borders
            // fill the rectangle.
            if (xs[xi + 1] - xs[xi] <= 0 || ys[yi + 1] - ys[yi] <= 0)
                continue;
            auto v = [&](int x, int y) {
                return Vertex2D{frame.toScreen.Apply({xs[x], ys[y]}), c, {us[x], vs[y]}};
            };
            AppendQuad(v(xi, yi), v(xi + 1, yi), v(xi + 1, yi + 1), v(xi, yi + 1),
                       painter.vertices(), painter.indices());
        }
}

void Image::PaintFilled(UiPainter& painter, const UiFrame& frame, const UiRect& r, Color c) {
    if (fillAmount_ <= 0)
        return;
    const QuadMapper m{frame, r, sprite_ ? sprite_->uvMin() : Vec2{0, 0},
                       sprite_ ? sprite_->uvMax() : Vec2{1, 1}, c};
    auto& verts = painter.vertices();
    auto& idx = painter.indices();
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        float lo = 0, hi = fillAmount_;
        // Origin 1 fills from the far end: an amount of 0.25 covers 0.75 to 1. Other origins start
        // at 0 here. The texture follows the same fractions, so the picture is cropped, not
        // squeezed.
        if (fillOrigin_ == 1)
            lo = 1 - fillAmount_, hi = 1;
        if (fillMethod_ == FillMethod::Horizontal)
            AppendQuad(m.At({lo, 0}), m.At({hi, 0}), m.At({hi, 1}), m.At({lo, 1}), verts, idx);
        else
            AppendQuad(m.At({0, lo}), m.At({1, lo}), m.At({1, hi}), m.At({0, hi}), verts, idx);
        return;
    }
    // Radial: a fan from the centre, from the origin's direction through the swept angle.
    static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};
    const float start = kOriginAngle[fillOrigin_];
    const float sweep = 360.f * fillAmount_ * (fillClockwise_ ? -1.f : 1.f);
    const float end = start + sweep;
    // The vertex list may already hold other shapes, so the indices of this fan are counted from
    // here.
    const int base = static_cast<int>(verts.size());
    verts.push_back(m.At({0.5f, 0.5f}));
    verts.push_back(m.At(BoundaryPoint(start)));
    // Corners sit at 45° + k·90°; walk those strictly inside the sweep, in sweep order.
    const float dir = sweep < 0 ? -1.f : 1.f;
    // The first corner strictly past the start in the direction of travel. Starting at 90°
    // clockwise with half filled, the sweep ends at -90°, this gives 45°, and the loop adds 45°
    // and -45°.
    float corner = dir > 0 ? std::floor((start - 45.f) / 90.f) * 90.f + 45.f + 90.f
                           : std::ceil((start - 45.f) / 90.f) * 90.f + 45.f - 90.f;
    // The tolerance leaves out a corner that coincides with the end point, which is added
    // separately and would form an empty triangle with it.
    while ((end - corner) * dir > 1e-4f) {
        verts.push_back(m.At(BoundaryPoint(corner)));
        corner += 90.f * dir;
    }
    verts.push_back(m.At(BoundaryPoint(end)));
    const int count = static_cast<int>(verts.size()) - base;
    // Each triangle joins the centre to two neighbouring edge points. The half fill above has five
    // vertices and so three triangles; at a full fill the last edge point lies on the first and
    // closes the shape.
    for (int i = 1; i + 1 < count; ++i) {
        idx.push_back(base);
        idx.push_back(base + i);
        idx.push_back(base + i + 1);
    }
}

}  // namespace engine
