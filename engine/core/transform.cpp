/*
 * Keeps a local pose and derives the world pose from it on demand. Setters mark the transform and
 * its descendants dirty, and the next world query recomputes through localToWorld, which refreshes
 * the parent first.
 */
#include "engine/core/transform.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// Goes down even when already dirty, because every change must raise the descendants' change
// counts too.
void Transform::Invalidate() {
    dirty_ = true;
    ++changeCount_;
    for (size_t i = 0; i < owner_->childCount(); ++i)
        owner_->child(i).transform().Invalidate();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Invalidate();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Invalidate();
}

const Affine2D& Transform::localToWorld() const {
    if (dirty_) {
        Affine2D local = Affine2D::FromTRS(localPosition_.xy(), localRotation_, localScale_.xy());
        if (const Transform* p = parent()) {
            // This call must come first: it brings the parent's cached rotation, z and scale up to
            // date for the lines below.
            world_ = p->localToWorld() * local;
            worldRotation_ = p->worldRotation_ + localRotation_;
            worldZ_ = p->worldZ_ + localPosition_.z;
            worldScale_ = {p->worldScale_.x * localScale_.x, p->worldScale_.y * localScale_.y,
                           p->worldScale_.z * localScale_.z};
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
            worldZ_ = localPosition_.z;
            worldScale_ = localScale_;
        }
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    const Affine2D& m = localToWorld();
    return {m.tx, m.ty, worldZ_};
}

float Transform::rotation() const {
    // Called for its refresh of the cache; the matrix is not needed.
    localToWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    localToWorld();
    return worldScale_;
}

void Transform::SetPosition(Vec3 world) {
    if (const Transform* p = parent()) {
        Vec2 local = p->worldToLocal().Apply(world.xy());
        p->localToWorld();
        // Depth is a plain difference: world z 5 under a parent at 2 gives local 3.
        SetLocalPosition({local.x, local.y, world.z - p->worldZ_});
    } else {
        SetLocalPosition(world);
    }
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* p = parent();
    SetLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

// Raises the change count by two, once per setter.
void Transform::SetPositionAndRotation(Vec3 world, float worldDegrees) {
    SetRotation(worldDegrees);
    SetPosition(world);
}

// Applies only the summed rotation, so scale and position have no effect and length is kept: at 90
// degrees (1, 0) becomes (0, 1).
Vec2 Transform::TransformDirection(Vec2 local) const {
    const double rad = rotation() * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    return {c * local.x - s * local.y, s * local.x + c * local.y};
}

Vec2 Transform::right() const {
    return TransformDirection({1, 0});
}
Vec2 Transform::up() const {
    return TransformDirection({0, 1});
}

}  // namespace engine
