#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
namespace physics_detail {
struct JointRecord;
struct Link;
}  // namespace physics_detail

/// Settings every joint shares. An anchor that is not finite is refused.
struct JointSettings {
    Vec2 anchor;                               ///< in this body's frame (m, unscaled)
    Vec2 connectedAnchor;                      ///< in the connected body's frame (m, unscaled);
                                               ///< a world point when there is none
    bool autoConfigureConnectedAnchor = true;  ///< place connectedAnchor on the anchor
    bool enableCollision = false;              ///< the two jointed bodies collide
};

/// Base of the joints. A joint ties the Rigidbody2D on its own object to `connectedBody`, or,
/// with no connected body ever set, to a fixed world point. When either body is destroyed the
/// joint is removed and holds nothing anywhere; setting a new connected body revives it.
/// Changes take effect before the next physics step. Anchors are points in their bodies' own
/// frames: the object's position and rotation, never its scale, so they mean the same at
/// whatever scale the object has when the joint is made.
///
/// Template fields shared by all joints: "connectedBody" (path of an object with a
/// Rigidbody2D), "anchor" [x, y], "connectedAnchor" [x, y], "autoConfigureConnectedAnchor"
/// (bool, default true), "enableCollision" (bool, default false).
class Joint2D : public Component {
public:
    ~Joint2D() override;

    /// The connected body, or null (none set, or destroyed).
    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    /// Null ties the joint to the world point connectedAnchor.
    void SetConnectedBody(Rigidbody2D* body);
    /// The body on this joint's own object, or null.
    Rigidbody2D* attachedRigidbody() const;

    const JointSettings& settings() const { return settings_; }
    /// Checks every field, then takes them all; a refused value changes nothing.
    void SetSettings(const JointSettings& settings);
    Vec2 anchor() const { return settings_.anchor; }
    void SetAnchor(Vec2 anchor);
    /// With autoConfigureConnectedAnchor, the value worked out when the joint was made.
    Vec2 connectedAnchor() const;
    void SetConnectedAnchor(Vec2 anchor);
    bool autoConfigureConnectedAnchor() const { return settings_.autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on);
    bool enableCollision() const { return settings_.enableCollision; }
    void SetEnableCollision(bool on);

    /// True while the joint holds something in the world.
    bool isHolding() const;

    void Deserialize(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void MarkDirty();
    /// Runs pending joint changes now, so read-backs see auto-configured values.
    void FlushIfPending() const;
    /// The world's record while the joint is in the world.
    physics_detail::JointRecord* record() const { return record_; }

private:
    friend struct physics_detail::Link;

    JointSettings settings_;
    Ref<Rigidbody2D> connectedBody_;
    bool connectedBodyWasSet_ = false;
    PhysicsWorld* world_ = nullptr;
    physics_detail::JointRecord* record_ = nullptr;
};

}  // namespace engine
