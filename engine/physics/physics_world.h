#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/core/vec2.h"

namespace engine {

class Collider2D;
namespace physics_detail {
struct Link;
}

/// The 2D physics world of a Runtime (1 unit = 1 m, gravity (0, −9.81) m/s²), reached with
/// Runtime::Current().Get<PhysicsWorld>(). The frame loop calls FixedStep once per fixed step
/// after every FixedUpdate: pending transform writes and component changes are applied, the
/// world advances, moving bodies write their poses back, then the contacts that began or ended
/// are delivered to OnCollisionEnter2D/Exit2D and OnTriggerEnter2D/Exit2D.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// m/s²
    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);
    /// Resting bodies fall asleep and cost nothing until something wakes them (on by default).
    void SetAllowSleeping(bool allow);

    void FixedStep(double dt) override;

    /// Every collider overlapping the box of `size` (m) centred on `centre` and turned by
    /// `angleDegrees`, triggers included, each once, in the order the colliders were enabled.
    std::vector<Collider2D*> OverlapBox(Vec2 centre, Vec2 size, float angleDegrees);
    /// The same into `out` (cleared first), without allocating once `out` has grown.
    void OverlapBox(Vec2 centre, Vec2 size, float angleDegrees, std::vector<Collider2D*>& out);
    /// Colliders containing the world point.
    void OverlapPoint(Vec2 point, std::vector<Collider2D*>& out);
    /// Where the segment from `from` to `to` first enters a solid collider of a body that
    /// never moves (static), or nothing when it meets none. Triggers and moving bodies are
    /// passed through.
    std::optional<Vec2> FirstStaticHit(Vec2 from, Vec2 to);

    /// Applies pending changes (new colliders and joints, teleports) now instead of at the
    /// next step. Queries call it themselves.
    void Flush();

    // Counts for tests and diagnostics.
    size_t bodyCount() const;
    size_t jointCount() const;

private:
    friend struct physics_detail::Link;  // the components' calls into the world
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Static access to the current Runtime's physics world.
class Physics2D {
public:
    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);
    static std::vector<Collider2D*> OverlapBox(Vec2 centre, Vec2 size, float angleDegrees);
    static void OverlapBox(Vec2 centre, Vec2 size, float angleDegrees,
                           std::vector<Collider2D*>& out);
    static std::optional<Vec2> FirstStaticHit(Vec2 from, Vec2 to);
};

}  // namespace engine
