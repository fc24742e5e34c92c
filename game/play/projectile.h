#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/util/enum_names.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
struct AssetRef;
}  // namespace engine

namespace Gravewick {
struct CharacterSkinData;

/// What the thrower throws.
enum class ProjectileTypes { Balloon = 0, Knife = 1 };

constexpr auto EnumNames(ProjectileTypes) {
    return std::to_array<engine::EnumName<ProjectileTypes>>(
        {{ProjectileTypes::Balloon, "Balloon"}, {ProjectileTypes::Knife, "Knife"}});
}

/// Base of the thrown things. When created it shows the worn costume's knife or balloon-ball
/// picture on its first sprite renderer (none when the costume has none).
/// Template fields: "rigidbody" (path of the object with the body), "projectileTypes"
/// ("Knife" | "Balloon" or 1 | 0).
class Projectile : public engine::Component {
public:
    ENGINE_COMPONENT(Projectile)

    engine::Ref<engine::Rigidbody2D> rigidbody;
    ProjectileTypes projectileTypes = ProjectileTypes::Knife;

    /// The row of the worn costume (the row at position PlayerManager.Costume), or null when
    /// the costume table or the save cannot say; the reason is logged.
    static const CharacterSkinData* CostumeRow();
    /// Shows the costume's picture `ref` (one of `row`'s) on `picture`, or no picture when
    /// the row leaves that slot empty; a picture that cannot be loaded is logged.
    static void ShowCostumePicture(engine::SpriteRenderer& picture, const engine::AssetRef& ref,
                                   const CharacterSkinData& row);

    void Awake() override;
    void Deserialize(engine::FieldReader& fields) override;

protected:
    /// The projectile's body: the template's, else the one on its own object.
    engine::Rigidbody2D* Body() const;
};

}  // namespace Gravewick
