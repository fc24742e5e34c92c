#pragma once

// Private to engine/physics: the quick answer in front of Box2D's polygon contact query.

#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

namespace engine::physics_detail {

/// True when some face of one polygon has every corner of the other beyond the two radii by a
/// safe margin, so Box2D's own query would stop at one of its separation tests with no points.
bool PolygonsProvablyApart(const b2PolygonShape& a, const b2Transform& xfA, const b2PolygonShape& b,
                           const b2Transform& xfB);

/// Box2D's own b2CollidePolygons, which the physics layer's definition stands in front of.
void LibraryCollidePolygons(b2Manifold* manifold, const b2PolygonShape* a, const b2Transform& xfA,
                            const b2PolygonShape* b, const b2Transform& xfB);

/// Whether b2CollidePolygons answers provably apart pairs itself (on by default); off, every
/// query goes to the library, for comparing the two.
void UseCollideFilter(bool on);

}  // namespace engine::physics_detail
