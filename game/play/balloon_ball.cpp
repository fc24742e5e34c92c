/*
 * Turns a thrown ball into a balloon tied to the body it hits. The collision handler filters out
 * what cannot be lifted, creates the balloon at the contact point, connects its joint to the body
 * and destroys the ball. haveBallon makes this happen at most once per ball.
 */
#include "game/play/balloon_ball.h"

#include <exception>
#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/content/sound_manager.h"
#include "game/play/balloon.h"
#include "game/stage/keen.h"
#include "game/stage/stage_math.h"

namespace Gravewick {

void BalloonBall::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject& touched = collision.otherObject();
    engine::GameObject& other = collision.otherBodyObject();
    // The tags are read from the touched collider's object, while Keen is looked for on the object
    // that carries the body. The two can differ when a body has its colliders on child objects.
    if (touched.CompareTag("Ground") || touched.CompareTag("Knife") || other.GetComponent<Keen>() ||
        touched.CompareTag("Balloon") || haveBallon)
        return;
    engine::Rigidbody2D* lifted = other.GetComponent<engine::Rigidbody2D>();
    if (!lifted)
        return;
    // Set before anything is created, so a second contact reported before the ball is gone cannot
    // make another balloon.
    haveBallon = true;
    if (collision.contactCount == 0)
        return;
    const engine::Vec2 p = collision.GetContact(0).point;
    engine::GameObject* made = nullptr;
    try {
        made = &engine::Instantiate(*engine::Runtime::Current().LoadTemplate(balloon),
                                    engine::Vec3{p.x, p.y, 0}, 0);
    } catch (const std::exception& e) {
        engine::LogError("content error: balloon template \"" + balloon.ToString() + "\" of " +
                         gameObject().HierarchyPath() + ": " + e.what());
        return;
    }
    Balloon* tied = made->GetComponent<Balloon>();
    engine::DistanceJoint2D* joint = tied ? tied->distanceJoint.get() : nullptr;
    if (!joint) {
        engine::LogError("content error: balloon template \"" + balloon.ToString() +
                         "\" has no Balloon with a distanceJoint");
    } else {
        const engine::Transform& t = other.transform();
        // Ties the string a fifth of the way in from the contact towards the body's origin: a
        // contact at (1, 0.5) from an unrotated body gives (0.8, 0.4). Turning by the negative
        // rotation stores the point in the body's own frame, which is how Balloon::Update reads
        // it.
        const engine::Vec2 offset = (p - t.position().xy()) * 0.8f;
        joint->SetConnectedBody(lifted);
        joint->SetConnectedAnchor(RotateDegrees(offset, -t.rotation()));
    }
    SoundManager::PlayEffect("Rise_Balloon");
    engine::Destroy(gameObject());
}

void BalloonBall::Deserialize(engine::FieldReader& fields) {
    // Loads the inherited fields, which would otherwise keep their defaults.
    Projectile::Deserialize(fields);
    fields.Read("balloon", balloon);
}

}  // namespace Gravewick
