/*
 * Runs a balloon from inflation to popping. Start sets the lift and the costume picture and grows
 * the balloon from nothing; Update redraws the string between the joint's two anchors. The first
 * knife contact shows the effects and destroys the object. Whoever creates the balloon must
 * connect the joint's body before the first Update, because the string is switched off without one
 * and nothing here switches it on again.
 */
#include "game/play/balloon.h"

#include <exception>
#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/constant_force2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/content/character_skin_data.h"
#include "game/content/model_manager.h"
#include "game/play/projectile.h"
#include "game/stage/effect_manager.h"
#include "game/stage/stage_math.h"

namespace Gravewick {

void Balloon::Start() {
    if (auto* force = gameObject().GetComponent<engine::ConstantForce2D>())
        force->SetForce({0, kLift});
    // Without a costume row the picture from the template stays.
    if (const CharacterSkinData* row = Projectile::CostumeRow())
        if (auto* picture = gameObject().GetComponentInChildren<engine::SpriteRenderer>())
            Projectile::ShowCostumePicture(*picture, row->Balloon, *row);
    // The zero scale must be set before the tween, which then grows the balloon from nothing to
    // full size.
    transform().SetLocalScale({0, 0, 0});
    engine::TweenScale(transform(), 1.0f, kGrowTime).SetEase(engine::Ease::OutBounce);
}

void Balloon::Update() {
    engine::LineRenderer* line = lineRenderer.get();
    if (!line)
        return;
    engine::DistanceJoint2D* joint = distanceJoint.get();
    engine::Rigidbody2D* lifted = joint ? joint->connectedBody() : nullptr;
    if (!lifted) {
        line->SetEnabled(false);
        return;
    }
    const engine::Transform& own = transform();
    const engine::Transform& other = lifted->transform();
    // Joint anchors are given in each body's own frame, so they are turned by that body's rotation
    // and added to its position. The string's ends thus follow both bodies as they spin.
    const engine::Vec2 a = own.position().xy() + RotateDegrees(joint->anchor(), own.rotation());
    const engine::Vec2 b =
        other.position().xy() + RotateDegrees(joint->connectedAnchor(), other.rotation());
    if (line->positionCount() < 2)
        line->SetPositionCount(2);
    line->SetPosition(0, {a.x, a.y, 0});
    line->SetPosition(1, {b.x, b.y, 0});
}

void Balloon::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // A flying knife pops it; a knife stuck in some other body does not.
    if (popped_ || !collision.otherBodyObject().CompareTag("Knife"))
        return;
    // Set before the effects, so that another knife contact reported before the object is gone
    // cannot pop it twice.
    popped_ = true;
    const engine::Vec3 at = transform().position();
    if (const CharacterSkinData* row = Projectile::CostumeRow()) {
        const auto& table = ModelManager::Instance().CharacterSkinDataContainer();
        // The costume's row is looked up again by ID in the loaded table. A missing table, row or
        // effect skips only the costume burst.
        const CharacterSkinData* burst = table ? table->FindById(row->ID) : nullptr;
        // A collision without contact points puts the burst at the balloon's centre.
        const engine::Vec2 p = collision.contactCount > 0 ? collision.GetContact(0).point : at.xy();
        if (burst && !burst->BalloonEffect.empty()) {
            try {
                engine::Instantiate(*engine::Runtime::Current().LoadTemplate(burst->BalloonEffect),
                                    engine::Vec3{p.x, p.y, 0}, 0);
            } catch (const std::exception& e) {
                engine::LogError("content error: costume " + std::to_string(burst->ID) +
                                 " balloon effect \"" + burst->BalloonEffect.ToString() +
                                 "\": " + e.what());
            }
        }
    }
    // Outside the costume branch, so it also shows without a costume or after the burst failed to
    // load.
    EffectManager::ShowEffect("Balloon_Explosion", at);
    engine::Destroy(gameObject());
}

void Balloon::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("distanceJoint", distanceJoint);
    fields.ReadRef("lineRenderer", lineRenderer);
}

}  // namespace Gravewick
