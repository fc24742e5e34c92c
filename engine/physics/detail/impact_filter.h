#pragma once

// Private to engine/physics: the quick answer in front of Box2D's time-of-impact query.

#include <box2d/b2_time_of_impact.h>

namespace engine::physics_detail {

/// True when the two shapes' cores provably stay farther apart over the whole sweep than the
/// distance at which Box2D reports a touch, so its answer can only be "no impact".
bool ProvablyApart(const b2TOIInput& input);

/// Box2D's own b2TimeOfImpact, which the physics layer's definition stands in front of.
void LibraryTimeOfImpact(b2TOIOutput* output, const b2TOIInput* input);

/// Whether b2TimeOfImpact answers provably apart pairs itself (on by default); off, every
/// query goes to the library, for comparing the two.
void UseImpactFilter(bool on);

}  // namespace engine::physics_detail
