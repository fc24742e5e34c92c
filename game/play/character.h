#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/input.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "engine/ui/binding/signal.h"
#include "game/play/projectile.h"

namespace engine {
class Animator;
class GameObject;
class SpriteRenderer;
}  // namespace engine
namespace Gravewick::Contexts::Game {
class GameMainContext;
}

namespace Gravewick {
struct CharacterSkinData;
class AimingPoint;

/// The thrower (tag "Character"). A slingshot drag aims: the thrower turns to face the throw,
/// its arm points along it and the aiming dots show the flight; letting go starts the throw
/// animation, whose event "Throw" releases a knife or a balloon ball. It wears the player's
/// costume, animates its head, plays its character's entry sound when play begins, and dies
/// (once) on touching a zombie, on spikes (operation "Death") or when it leaves the play area.
///
/// Template fields: "hand", "pivot", "front", "back" (object paths), "animator" (path of the
/// object with the Animator), "aimingPoint" (path of the AimingPoint), "handItem",
/// "headRenderer", "bodyRenderer", "leftHandRenderer", "rightHandRenderer",
/// "leftLegRenderer", "rightLegRenderer" (paths of SpriteRenderers), "knife" and "balloon"
/// (projectile templates).
class Character : public engine::Component {
public:
    ENGINE_COMPONENT(Character)

    /// Drags shorter than this share of the screen width throw nothing.
    static constexpr float kMinDrag = 0.05f;
    /// The drag length, as a share of the screen width, at which the throw is fastest.
    static constexpr float kFullDrag = 0.3f;
    static constexpr float kMaxPower = 23;     ///< m/s
    static constexpr double kHeadFrame = 0.1;  ///< seconds per head picture
    static constexpr double kHeadRest = 1.2;   ///< further seconds on the last head picture

    engine::Vec2 dis{};        ///< screen pixels: drag start minus the touch
    engine::Vec2 vector2{};    ///< m/s: the launch velocity of the last release
    engine::Vec2 velocity{};   ///< world position where the last release spawns
    engine::Vec2 throwFrom{};  ///< world position of the hand at the last release
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::GameObject> pivot;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AimingPoint> aimingPoint;
    engine::Signal<Character&> On_Death;
    engine::Ref<engine::SpriteRenderer> handItem;
    engine::Ref<engine::GameObject> front;
    engine::Ref<engine::GameObject> back;
    engine::Ref<engine::SpriteRenderer> headRenderer;
    engine::Ref<engine::SpriteRenderer> bodyRenderer;
    engine::Ref<engine::SpriteRenderer> leftHandRenderer;
    engine::Ref<engine::SpriteRenderer> rightHandRenderer;
    engine::Ref<engine::SpriteRenderer> leftLegRenderer;
    engine::Ref<engine::SpriteRenderer> rightLegRenderer;
    engine::AssetRef knife;    ///< Knife template
    engine::AssetRef balloon;  ///< BalloonBall template
    bool IsDeath = false;
    /// The worn costume's row; null when the tables or the save cannot say (logged).
    const CharacterSkinData* characterSkinData = nullptr;
    bool isDrag = false;
    engine::Vec2 position{};  ///< screen pixels: where the current drag began

    /// One frame of the aiming gesture for the single touch that is down.
    void SetAiming(const engine::Touch& touch);
    /// Releases the selected projectile at the throw animation's release moment.
    void Throw();
    /// After the player chose a projectile: the hand shows it.
    void OnProjectileTypeChange(ProjectileTypes projectileType);
    /// Shows the row's picture of `projectileType` in the hand while any is left, else
    /// nothing.
    void NewMethod(ProjectileTypes projectileType, const CharacterSkinData* row);
    /// True when the pointer lies over an interface element.
    static bool IsPointerOverUIObject();
    /// Dies once: raises On_Death and asks the controller to fail the stage in 3 s.
    void Death();

    bool HandleMessage(std::string_view operation) override;
    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void Deserialize(engine::FieldReader& fields) override;

private:
    engine::Routine HeadAnimation();
    void DressParts();
    void AddLayers(engine::GameObject* parent, const char* prefix,
                   const std::vector<engine::AssetRef>& sprites);
    void ShowAiming(bool show);
    void Spawn(ProjectileTypes type, float angle);
    static Gravewick::Contexts::Game::GameMainContext* Screen();
    static void PlayEnterSound();

    engine::Connection deathSound_;
    engine::Connection gameEnter_;
};

}  // namespace Gravewick
