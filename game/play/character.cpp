/*
 * Runs the thrower: costume, aiming, throwing and death. SetAiming turns a drag into a launch
 * velocity and a start point, stores both and triggers the throw animation. The projectile is made
 * later, when Throw is called through HandleMessage, which uses the stored values and lowers the
 * count on the game screen. Death can come from a message, a zombie's touch or leaving the stage,
 * and takes effect once.
 */
#include "game/play/character.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/util/composite_format.h"
#include "game/content/character_data.h"
#include "game/content/character_skin_data.h"
#include "game/content/model_manager.h"
#include "game/content/sound_manager.h"
#include "game/play/aiming_point.h"
#include "game/play/contexts/game_main_context.h"
#include "game/play/contexts/game_master_context.h"
#include "game/play/game_manager.h"
#include "game/save/player_manager.h"
#include "game/save/save_error.h"
#include "game/stage/stage_generator.h"

using namespace Gravewick::Save;

namespace Gravewick {

using Gravewick::Contexts::Game::GameMainContext;

namespace {

// Degrees in one radian, for turning atan2 results into rotations.
constexpr float kDegrees = 57.29578f;
constexpr float kClearance = 0.25f;  ///< m kept between a projectile's start and the ground

// Shows a costume picture, or nothing for an empty reference; a picture that cannot be
// loaded is the costume table's content error.
void Show(engine::SpriteRenderer* renderer, const engine::AssetRef& ref) {
    if (!renderer)
        return;
    if (ref.empty()) {
        // The typed null selects the overload that takes a sprite, not the one that takes a
        // reference.
        renderer->SetSprite(std::shared_ptr<const engine::Sprite>());
        return;
    }
    try {
        renderer->SetSprite(ref);
    } catch (const std::exception& e) {
        engine::LogError("content error: costume picture \"" + ref.ToString() + "\" on " +
                         renderer->gameObject().HierarchyPath() + ": " + e.what());
    }
}

}  // namespace

void Character::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("hand", hand);
    fields.ReadRef("pivot", pivot);
    fields.ReadRef("animator", animator);
    fields.ReadRef("aimingPoint", aimingPoint);
    fields.ReadRef("handItem", handItem);
    fields.ReadRef("front", front);
    fields.ReadRef("back", back);
    fields.ReadRef("headRenderer", headRenderer);
    fields.ReadRef("bodyRenderer", bodyRenderer);
    fields.ReadRef("leftHandRenderer", leftHandRenderer);
    fields.ReadRef("rightHandRenderer", rightHandRenderer);
    fields.ReadRef("leftLegRenderer", leftLegRenderer);
    fields.ReadRef("rightLegRenderer", rightLegRenderer);
    fields.Read("knife", knife);
    fields.Read("balloon", balloon);
}

void Character::Awake() {
    // Must come first: DressParts and HeadAnimation both read this row, and do nothing when it is
    // null.
    characterSkinData = Projectile::CostumeRow();
    DressParts();
    StartRoutine(HeadAnimation());
    deathSound_ = On_Death.Connect([](Character&) { SoundManager::PlayEffect("Death_Character"); });
    if (GameManager* game = GameManager::TryInstance())
        gameEnter_ = game->OnGameEnter.Connect([] { PlayEnterSound(); });
}

void Character::DressParts() {
    const CharacterSkinData* row = characterSkinData;
    if (!row)
        return;
    // A costume without heads clears the head picture; otherwise the first one shows until
    // HeadAnimation takes over.
    Show(headRenderer.get(), row->Heads.empty() ? engine::AssetRef{} : row->Heads.front());
    Show(bodyRenderer.get(), row->Body);
    Show(leftHandRenderer.get(), row->LeftHand);
    Show(rightHandRenderer.get(), row->RightHand);
    Show(leftLegRenderer.get(), row->LeftLeg);
    Show(rightLegRenderer.get(), row->RightLeg);
    AddLayers(front.get(), "Front_{0}", row->Front);
    AddLayers(back.get(), "Back_{0}", row->Back);
}

void Character::AddLayers(engine::GameObject* parent, const char* prefix,
                          const std::vector<engine::AssetRef>& sprites) {
    if (!parent)
        return;
    // Layers draw with their parent's sorting: the template orders `back` behind the body
    // and `front` over it.
    const engine::SpriteRenderer* like = parent->GetComponent<engine::SpriteRenderer>();
    for (size_t i = 0; i < sprites.size(); ++i) {
        // Layers are named by their index, such as "Front_0" and "Front_1".
        engine::GameObject& layer =
            parent->CreateChild(engine::Format(prefix, static_cast<int>(i)));
        layer.transform().SetLocalPosition({0, 0, 0});
        auto& renderer = layer.AddComponent<engine::SpriteRenderer>();
        if (like) {
            renderer.SetSortingLayer(like->sortingLayer());
            renderer.SetOrderInLayer(like->orderInLayer());
        }
        Show(&renderer, sprites[i]);
    }
}

// Shows each head for kHeadFrame, then rests on the last one for kHeadRest before starting again.
// Three heads make a cycle of 3 * kHeadFrame + kHeadRest. The empty list must end the routine
// here. The row is used across the waits, so it has to stay valid while the routine runs.
engine::Routine Character::HeadAnimation() {
    const CharacterSkinData* row = characterSkinData;
    if (!row || row->Heads.empty())
        co_return;
    while (true) {
        for (const engine::AssetRef& head : row->Heads) {
            Show(headRenderer.get(), head);
            co_await engine::Wait(kHeadFrame);
        }
        co_await engine::Wait(kHeadRest);
    }
}

void Character::PlayEnterSound() {
    const auto& characters = ModelManager::Instance().CharacterDataContainer();
    int chosen = 0;
    // An unreadable save is logged and costs only the entry sound. A stored number that matches no
    // character type is caught below, when no row is found.
    try {
        chosen = PlayerManager::Instance().CharacterSave().Character;
    } catch (const Gravewick::Save::SaveError& e) {
        engine::LogError(std::string("the chosen character cannot be read: ") + e.what());
        return;
    }
    const CharacterData* row =
        characters ? characters->FindByType(static_cast<Gravewick::CharacterType>(chosen))
                   : nullptr;
    if (!row) {
        engine::LogError("content error: the character table has no row of character type " +
                         std::to_string(chosen) + ", so no entry sound plays");
        return;
    }
    SoundManager::PlayEffect(row->EnterSound);
}

// Returns the main screen's context, or null while a link of the chain is missing. Callers must
// check, and do not own the result.
GameMainContext* Character::Screen() {
    GameManager* game = GameManager::TryInstance();
    if (!game || !game->gameMasterContext)
        return nullptr;
    return game->gameMasterContext->GameMain.Get().get();
}

bool Character::IsPointerOverUIObject() {
    return engine::IsPointerOverUIObject();
}

void Character::ShowAiming(bool show) {
    if (AimingPoint* dots = aimingPoint.get())
        dots->NewMethod(show);
}

// Handles one touch report of a slingshot drag. The throw goes from the finger towards the point
// first pressed: pressed at (500, 300) and pulled to (300, 300), dis is (200, 0) and the throw
// goes right. Distances are measured against the screen width, so the same gesture has the same
// strength at other resolutions.
void Character::SetAiming(const engine::Touch& touch) {
    const float w = static_cast<float>(engine::Runtime::Current().screenWidth());
    const engine::Vec2 g = engine::Physics2D::gravity();
    dis = position - touch.position;
    // A touch that begins over the interface starts no drag, and its later phases are then ignored
    // by the isDrag test.
    if (touch.phase == engine::TouchPhase::Began && !IsPointerOverUIObject()) {
        isDrag = true;
        ShowAiming(true);
        position = touch.position;
    }
    if (!isDrag)
        return;
    if (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary) {
        if (dis.Length() > kMinDrag * w) {
            const engine::Vec2 d = dis.Normalized();
            // Power grows in proportion to the drag and is capped: half of kFullDrag * w gives
            // half of kMaxPower, and twice that width still gives kMaxPower.
            const float power = std::min(dis.Length() / (kFullDrag * w) * kMaxPower, kMaxPower);
            float l = 0;
            // Within a hundredth of the screen width of vertical the facing is left alone, so
            // small sideways shakes do not flip the character.
            if (std::abs(dis.x) > w / 100) {
                if (dis.x > 0) {
                    transform().SetLocalScale({1, 1, 1});
                } else {
                    transform().SetLocalScale({-1, 1, 1});
                    // A character facing left is mirrored, so the arm's angle is taken from the
                    // opposite direction. A drag giving dis = (-200, 0) has an angle of 180, less
                    // 180 leaves the arm at 0.
                    l = 180;
                }
            }
            if (AimingPoint* dots = aimingPoint.get())
                dots->LAUNCH_VELOCITY = d * power;
            ShowAiming(true);
            if (engine::GameObject* arm = hand.get())
                arm->transform().SetRotation(std::atan2(dis.y, dis.x) * kDegrees - l);
        } else {
            ShowAiming(false);
        }
    } else if (touch.phase == engine::TouchPhase::Ended) {
        ShowAiming(false);
        isDrag = false;
        dis = position - touch.position;
        // Too short a drag cancels the throw. The dots are already hidden and the drag ended by
        // this point.
        if (dis.Length() < kMinDrag * w)
            return;
        const engine::Vec2 d = dis.Normalized();
        const float power = std::min(dis.Length() / (kFullDrag * w) * kMaxPower, kMaxPower);
        // The launch velocity includes a tenth of a second of gravity. The member velocity, set
        // below, holds a position: where the projectile will appear. With d * power = (10, 0) and
        // g = (0, -9.81), vector2 is (10, -0.981) and the position is the start plus (1, -0.147).
        vector2 = d * power + g * 0.1f;
        const engine::GameObject* from = pivot.get();
        const engine::Vec2 start = from ? from->transform().position().xy() : engine::Vec2{};
        // 0.010000001 is 0.1 × 0.1 as single precision gives it.
        velocity = vector2 * 0.1f + g * 0.010000001f * 0.5f + start;
        // Kept for Spawn, which checks the line from here to the start position for ground.
        throwFrom = start;
        SoundManager::PlayEffect("Throw");
        if (engine::Animator* a = animator.get())
            a->SetTrigger("Throw");
    }
}

// Reads the chosen type and the remaining counts now, not when the finger was lifted. Without a
// game screen, or with none of the chosen type left, nothing is thrown.
void Character::Throw() {
    GameMainContext* screen = Screen();
    if (!screen)
        return;
    const float angle = std::atan2(vector2.y, vector2.x) * kDegrees;
    if (screen->ProjectileType.Get() == ProjectileTypes::Balloon && screen->Balloon.Get() > 0) {
        Spawn(ProjectileTypes::Balloon, angle);
        screen->Balloon = screen->Balloon.Get() - 1;
        // Called after the count is lowered, so throwing the last one empties the hand. The knife
        // branch keeps the same order.
        NewMethod(ProjectileTypes::Balloon, characterSkinData);
    }
    if (screen->ProjectileType.Get() == ProjectileTypes::Knife && screen->Knife.Get() > 0) {
        Spawn(ProjectileTypes::Knife, angle);
        screen->Knife = screen->Knife.Get() - 1;
        NewMethod(ProjectileTypes::Knife, characterSkinData);
    }
}

void Character::Spawn(ProjectileTypes type, float angle) {
    const engine::AssetRef& ref = type == ProjectileTypes::Knife ? knife : balloon;
    // The projectile starts a tenth of a second of flight from the hand; a hard throw at the
    // thrower's feet would start it inside the ground, where it stays stuck.
    if (const auto hit = engine::Physics2D::FirstStaticHit(throwFrom, velocity)) {
        const engine::Vec2 along = velocity - throwFrom;
        const float reach = along.Length();
        // Pulls the start back along the same line, to kClearance before the hit. A hit 0.6 m from
        // the hand leaves 0.35 m; a hit at 0.2 m would give a negative distance, so the projectile
        // starts at the hand.
        const float kept = std::max(0.0f, engine::Vec2::Distance(throwFrom, *hit) - kClearance);
        velocity = throwFrom + along * (kept / reach);
    }
    engine::GameObject* made = nullptr;
    try {
        made = &engine::Instantiate(*engine::Runtime::Current().LoadTemplate(ref),
                                    engine::Vec3{velocity.x, velocity.y, 0}, angle);
    } catch (const std::exception& e) {
        engine::LogError("content error: projectile template \"" + ref.ToString() + "\" of " +
                         gameObject().HierarchyPath() + ": " + e.what());
        return;
    }
    engine::Rigidbody2D* body = nullptr;
    // The body named by the Projectile is preferred; failing that, the first one found on the
    // object or its children is used.
    if (Projectile* p = made->GetComponent<Projectile>())
        body = p->rigidbody.get();
    if (!body)
        body = made->GetComponentInChildren<engine::Rigidbody2D>();
    if (body) {
        body->SetVelocity(vector2);
        // A knife's body is also turned to the launch angle; a balloon ball gets the angle from
        // Instantiate alone.
        if (type == ProjectileTypes::Knife)
            body->SetRotation(angle);
    }
    engine::TraceEvent("projectile_thrown", {{"type", std::string(engine::EnumToName(type))},
                                             {"position", {velocity.x, velocity.y}},
                                             {"velocity", {vector2.x, vector2.y}}});
}

void Character::OnProjectileTypeChange(ProjectileTypes projectileType) {
    // Asks for the costume row afresh instead of using the one stored in Awake.
    NewMethod(projectileType, Projectile::CostumeRow());
}

// Shows in the hand the picture of the given projectile type. The hand is emptied when there is no
// costume row, no game screen or none of that type left.
void Character::NewMethod(ProjectileTypes projectileType, const CharacterSkinData* row) {
    engine::SpriteRenderer* item = handItem.get();
    if (!item)
        return;
    const GameMainContext* screen = Screen();
    const bool left =
        screen && (projectileType == ProjectileTypes::Knife ? screen->Knife.Get()
                                                            : screen->Balloon.Get()) > 0;
    if (!row || !left) {
        Show(item, {});
        return;
    }
    Show(item, projectileType == ProjectileTypes::Knife ? row->Knife : row->BalloonBall);
}

void Character::Death() {
    if (IsDeath)
        return;
    // Set before the signal goes out, so a handler that leads back here does nothing. Update also
    // calls this on every frame spent outside the bounds.
    IsDeath = true;
    engine::TraceEvent("character_died");
    On_Death.Emit(*this);
    if (GameManager* game = GameManager::TryInstance())
        game->GameFail(3);
}

// Maps an operation's name to its action; false tells the caller that the name is not known here.
bool Character::HandleMessage(std::string_view operation) {
    if (operation == "Throw") {
        Throw();
        return true;
    }
    if (operation == "Death") {
        Death();
        return true;
    }
    return false;
}

void Character::Update() {
    const GameManager* game = GameManager::TryInstance();
    const StageGenerator* generator = game ? game->stageGenerator.get() : nullptr;
    if (!generator)
        return;
    // The character may move in a square around the origin, scaled by the stage's camera. A
    // CameraSize of 5 gives 12.5: a coordinate of -12.5 is still inside, 12.5 is outside. The
    // negated test also counts a position that is not a number as outside. Without a generator
    // there are no bounds to check.
    const float b = 2.5f * generator->stage.CameraSize;
    const engine::Vec3 p = transform().position();
    if (!(-b <= p.x && p.x < b && -b <= p.y && p.y < b))
        Death();
}

void Character::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // The tag is read from the object carrying the body, so touching a collider on one of a
    // zombie's child objects counts as well.
    if (collision.otherBodyObject().CompareTag("Zombie"))
        Death();
}

}  // namespace Gravewick
