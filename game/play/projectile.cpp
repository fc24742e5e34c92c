/*
 * Picks the picture of a thrown object from the worn costume's row. Deserialize reads the kind,
 * Awake finds the row and a sprite renderer, and ShowCostumePicture fills that renderer. The kind
 * has to be in place before Awake runs, because Awake chooses the slot by it and does not look
 * again. A missing row or renderer leaves the template's picture as it was, whereas an empty slot
 * clears it.
 */
#include "game/play/projectile.h"

#include <string>

#include "engine/core/asset_source.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/content/character_skin_data.h"
#include "game/content/model_manager.h"
#include "game/play/contexts/worn_skin.h"
#include "game/save/player_manager.h"
#include "game/save/save_error.h"

namespace Gravewick {

const CharacterSkinData* Projectile::CostumeRow() {
    return Gravewick::Contexts::Game::WornSkin();
}

void Projectile::Awake() {
    const CharacterSkinData* row = CostumeRow();
    if (!row)
        return;
    // Children switch on after the root's creation hooks, so look past the active flag.
    engine::SpriteRenderer* picture =
        gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!picture)
        return;
    const engine::AssetRef& ref =
        projectileTypes == ProjectileTypes::Knife ? row->Knife : row->BalloonBall;
    ShowCostumePicture(*picture, ref, *row);
}

void Projectile::ShowCostumePicture(engine::SpriteRenderer& picture, const engine::AssetRef& ref,
                                    const CharacterSkinData& row) {
    // The costume decides, an empty slot included: the template's art is never shown in it.
    if (ref.empty()) {
        picture.SetSprite(std::shared_ptr<const engine::Sprite>());
        return;
    }
    // A load that throws ends as a log entry naming the costume's ID and the picture, so Awake
    // still returns normally.
    try {
        picture.SetSprite(ref);
    } catch (const std::exception& e) {
        engine::LogError("content error: costume " + std::to_string(row.ID) + " picture \"" +
                         ref.ToString() + "\": " + e.what());
    }
}

engine::Rigidbody2D* Projectile::Body() const {
    // The template's reference wins; the result can still be null, so callers must check it.
    if (engine::Rigidbody2D* body = rigidbody.get())
        return body;
    return gameObject().GetComponent<engine::Rigidbody2D>();
}

void Projectile::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("rigidbody", rigidbody);
    fields.ReadEnum("projectileTypes", projectileTypes, {"Balloon", "Knife"});
}

}  // namespace Gravewick
