#pragma once

#include "engine/core/vec2.h"

namespace engine {

/// How a rigid body moves: by forces and contacts, only by its own velocity, or not at all.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// Force is applied over the next step (newtons); Impulse changes the velocity at once
/// (newton-seconds).
enum class ForceMode2D { Force, Impulse };

/// Continuous detection keeps a fast body from passing through other moving bodies.
enum class CollisionDetectionMode2D { Discrete, Continuous };

/// One point of a contact, in world units.
struct ContactPoint2D {
    Vec2 point;            ///< world position
    Vec2 normal;           ///< unit normal pointing from the other collider towards this one
    float separation = 0;  ///< negative when the shapes overlap (metres)
};

}  // namespace engine
