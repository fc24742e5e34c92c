/*
 * Draws a polyline as a strip of triangles whose width, colour and picture coordinate depend on
 * the distance travelled. Render brings the points into world space, measures them, fills one
 * StripPoint for each, and has AppendStrip write the geometry into the context before it submits
 * the picture. The setters and Deserialize only change the fields that the next Render reads.
 */
#include "engine/render/line_renderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/graphics_server.h"
#include "engine/render/line_strip.h"
#include "engine/render/picture.h"

namespace engine {

LineRenderer::LineRenderer() : material_(Material::Create("Sprites/Default")) {}

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the list; cast unchecked it would become a huge size.
    points_.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("line point " + std::to_string(index) + " of " +
                                std::to_string(positionCount()) + " on " +
                                gameObject().HierarchyPath());
    points_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("line point " + std::to_string(index) + " of " +
                                std::to_string(positionCount()));
    return points_[static_cast<size_t>(index)];
}

Material& LineRenderer::material() {
    // Both tests are needed: SetMaterial clears ownsMaterial_, so a material from outside is
    // copied even if its giver has let go of it, and the use count catches one handed out through
    // sharedMaterial().
    if (!ownsMaterial_ || material_.use_count() > 1) {
        material_ = material_->Clone();
        ownsMaterial_ = true;
    }
    return *material_;
}

void LineRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (!material)
        throw std::invalid_argument("a line needs a material");
    material_ = std::move(material);
    ownsMaterial_ = false;
}

void LineRenderer::Render(WorldDrawContext& ctx) {
    const size_t n = points_.size();
    if (n < 2)
        return;
    const Material& mat = *material_;
    const Affine2D& toWorld = transform().localToWorld();
    thread_local std::vector<StripPoint> strip;
    // The buffer keeps values from earlier draws, so the two loops below must set every field of
    // each point.
    strip.resize(n);
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = worldSpace_ ? points_[i].xy() : toWorld.Apply(points_[i].xy());
        if (i > 0)
            total += Vec2::Distance(p, strip[i - 1].position);
        strip[i].position = p;
        strip[i].u = total;  // distance for now
    }
    // The closing stretch counts towards the length, so the last point of a loop stays short of t
    // = 1. A unit square has total 3 and length 4: its last point gets t = 0.75.
    const float closing = loop_ ? Vec2::Distance(strip[n - 1].position, strip[0].position) : 0;
    const float length = total + closing;
    // Points that all coincide have no length; 0 here avoids dividing by it.
    const float along = length > 0 ? 1 / length : 0;
    const float uPerUnit = textureMode_ == TextureMode::Tile ? 1 : along;
    for (auto& s : strip) {
        // Take t while u still holds the distance; the last line of the loop overwrites it.
        const float t = s.u * along;
        s.width = startWidth_ + (endWidth_ - startWidth_) * t;
        s.color = mat.Shade(Color::Lerp(startColor_, endColor_, t));
        s.u = s.u * uPerUnit * mat.textureScale.x + mat.textureOffset.x;
    }
    const float loopEndU = length * uPerUnit * mat.textureScale.x + mat.textureOffset.x;
    const float v0 = mat.textureOffset.y, v1 = mat.textureScale.y + mat.textureOffset.y;
    Picture* pic = mat.picture();
    AppendStrip(strip, loop_, loopEndU, v0, v1, pic != nullptr, {0, 0}, {1, 1}, ctx.vertices,
                ctx.indices);
    ctx.Submit(pic);
}

void LineRenderer::Deserialize(FieldReader& f) {
    ReadSorting(f);
    std::vector<Vec2> pts;
    if (f.Read("points", pts)) {
        points_.clear();
        for (Vec2 p : pts)
            points_.emplace_back(p);
    }
    float w = 0;
    // Read before the separate ends so that they can replace it: "width" 0.4 with "endWidth" 0
    // tapers from 0.4 to 0. The colours below work the same way.
    if (f.Read("width", w))
        startWidth_ = endWidth_ = w;
    f.Read("startWidth", startWidth_);
    f.Read("endWidth", endWidth_);
    if (startWidth_ < 0 || endWidth_ < 0)
        f.Fail("width", "a line width cannot be negative");
    Color c;
    if (f.Read("color", c))
        startColor_ = endColor_ = c;
    f.Read("startColor", startColor_);
    f.Read("endColor", endColor_);
    f.Read("loop", loop_);
    f.Read("useWorldSpace", worldSpace_);
    f.ReadEnum("textureMode", textureMode_, {"Stretch", "Tile"});
    Material::ReadFields(f, material_, "materialColor");
}

}  // namespace engine
