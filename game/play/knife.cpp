#include "game/play/knife.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"

namespace Gravewick {

void Knife::FixedUpdate() {
    // The blade's axis as the coming step starts: contacts report the velocities from before
    // the solver acted, so the angle of a hit is judged against the pose from before it too.
    blade_ = transform().right();
    if (isGround || isHave)
        return;
    engine::Rigidbody2D* body = Body();
    if (!body)
        return;
    const engine::Vec2 v = body->velocity();
    if (v.Length() <= kAlignSpeed)
        return;
    float angle = std::atan2(v.y, v.x) * 57.29578f;
    if (angle < 0)
        angle += 360.0f;
    body->SetRotation(angle);
    blade_ = transform().right();
}

void Knife::OnCollisionEnter2D(const engine::Collision2D& collision) {
    ++count;
    isGround = true;
    if (isHave)
        return;
    if (collision.relativeVelocity.Length() <= kStickSpeed)
        return;
    engine::GameObject& other = collision.otherBodyObject();
    if (other.CompareTag("Knife")) {
        if (const Knife* knife = other.GetComponent<Knife>(); knife && knife->isHave)
            return;
    }
    if (collision.contactCount == 0)
        return;
    const engine::Vec2 r = blade_;
    const engine::Vec2 n = collision.GetContact(0).normal;
    const float cosine = std::clamp(-engine::Vec2::Dot(r, n), -1.0f, 1.0f);
    if (std::acos(cosine) * 57.29578f > kStickAngle)
        return;
    if (engine::Rigidbody2D* body = gameObject().GetComponent<engine::Rigidbody2D>())
        engine::Destroy(*body);
    gameObject().SetParent(&other, true);
    // The blade's world axis is added to the local position as it stands: under an unturned,
    // unscaled parent that pushes the knife along its blade.
    engine::Transform& t = transform();
    t.SetLocalPosition(t.localPosition() + engine::Vec3{r.x, r.y, 0} * kStickDepth);
    isHave = true;
}

void Knife::OnCollisionExit2D(const engine::Collision2D& /*collision*/) {
    --count;
    if (count == 0)
        isGround = false;
}

}  // namespace Gravewick
