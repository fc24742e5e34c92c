#pragma once

#include <cstdint>

#include "engine/core/affine2d.h"
#include "engine/core/vec3.h"

namespace engine {

class GameObject;

/// Position, rotation (degrees about z, counter-clockwise) and scale of a GameObject,
/// relative to its parent. World values are derived and cached.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 s);

    /// World position (z is the sum of local z along the chain).
    Vec3 position() const;
    /// World rotation in degrees (the sum of local rotations along the chain).
    float rotation() const;
    /// World scale, the product of local scales (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(float worldDegrees);
    void SetPositionAndRotation(Vec3 world, float worldDegrees);

    /// Local-to-world matrix.
    const Affine2D& localToWorld() const;
    Affine2D worldToLocal() const { return localToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return localToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return worldToLocal().Apply(world); }
    Vec2 TransformDirection(Vec2 local) const;
    /// The local x and y axes in world space, unit length.
    Vec2 right() const;
    Vec2 up() const;

    /// Grows whenever the world pose of this transform changes (its own or an ancestor's
    /// change), so systems that mirror poses (physics) can tell a write from outside.
    uint32_t changeCount() const { return changeCount_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class TemplateBuilder;
    void Invalidate();

    GameObject* owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable Affine2D world_{};
    mutable float worldRotation_ = 0;
    mutable float worldZ_ = 0;
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool dirty_ = true;
    uint32_t changeCount_ = 0;
};

}  // namespace engine
