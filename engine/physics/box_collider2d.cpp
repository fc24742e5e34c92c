/*
 * Turns a size and an edge radius into one convex polygon for the physics world. Both single-value
 * setters go through SetBox, which checks the whole candidate before storing it and only then
 * marks the shape dirty, so a refused value never reaches box_.
 */
#include "engine/physics/box_collider2d.h"

#include <array>

#include "engine/core/field_reader.h"
#include "engine/physics/detail/settings_check.h"
#include "engine/physics/detail/shape_sink.h"

namespace engine {

using physics_detail::With;

namespace {

physics_detail::SettingsCheck CheckBox(const BoxSettings& s) {
    physics_detail::SettingsCheck c;
    c.NotNegative("size", s.size);
    c.NotNegative("edgeRadius", s.edgeRadius);
    return c;
}

}  // namespace

void BoxCollider2D::SetBox(const BoxSettings& box) {
    physics_detail::Enforce(CheckBox(box), *this);
    box_ = box;
    MarkShapeDirty();
}

void BoxCollider2D::SetSize(Vec2 size) {
    SetBox(With(box_, &BoxSettings::size, size));
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    SetBox(With(box_, &BoxSettings::edgeRadius, radius));
}

void BoxCollider2D::BuildShapes(physics_detail::ShapeSink& sink) const {
    // Half extents: size [2, 1] at offset [3, 0] gives x from 2 to 4 and y from -0.5 to 0.5,
    // counter-clockwise from the lower left.
    const Vec2 c = offset(), h = box_.size * 0.5f;
    const std::array<Vec2, 4> corners{Vec2{c.x - h.x, c.y - h.y}, Vec2{c.x + h.x, c.y - h.y},
                                      Vec2{c.x + h.x, c.y + h.y}, Vec2{c.x - h.x, c.y + h.y}};
    sink.AddConvex(corners, box_.edgeRadius);
}

void BoxCollider2D::Deserialize(FieldReader& f) {
    Collider2D::Deserialize(f);
    BoxSettings s = box_;
    f.Read("size", s.size);
    f.Read("edgeRadius", s.edgeRadius);
    physics_detail::Enforce(CheckBox(s), *this, f);
    box_ = s;
}

}  // namespace engine
