#pragma once

#include "engine/core/ref.h"
#include "game/stage/entity.h"

namespace engine {
class SplineShape;
}

namespace Gravewick {

/// Terrain whose outline comes from the map: the entry's "Open" and "Points" become the
/// spline of the shape component, which draws it, and a polygon collider baked from what is
/// drawn makes it solid: a closed outline's area, or an open outline's strip, as thick as
/// it is drawn at every point.
/// Template fields: "key", "shape" (path to the object holding the SplineShape; default
/// this object).
class Ground : public Entity {
public:
    ENGINE_COMPONENT(Ground)

    engine::Ref<engine::SplineShape> shape;

    EntityType Type() const override { return EntityType::Ground; }
    /// {"Open": bool, "Points": [{"Position", "Left", "Right", "Height", "Type"}, …]} with
    /// the spline's values as they stand (already rounded when they came from a map).
    engine::JsonValues GetValues() const override;
    /// Rebuilds the outline from "Open" and "Points"; positions and tangents are rounded to
    /// two decimals. Throws MapError naming the ground when a key is missing or mistyped, or
    /// when two neighbouring points coincide.
    void SetValues(const engine::JsonValues& values) override;

    /// Makes the collider follow the shape's current outline now.
    void BakeCollider();

    void Deserialize(engine::FieldReader& fields) override;

protected:
    void OnCreate() override;

private:
    engine::SplineShape& Shape() const;
};

}  // namespace Gravewick
