#pragma once

#include "engine/core/asset_ref.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"

namespace Gravewick {
struct CharacterSkinData;
}  // namespace Gravewick

namespace Gravewick::Contexts::Game {

/// The clear panel.
class ClearContext : public engine::Context {
public:
    /// `skin`: the worn costume's row, or null (no picture).
    explicit ClearContext(const CharacterSkinData* skin = nullptr);

    /// Bound but left at 0: the panel's stars are ClearView's.
    engine::Property<int> Star{this, "Star", 0};
    /// The first victory pose picture of the worn costume.
    engine::Property<engine::AssetRef> ClearCharacter{this, "ClearCharacter"};

    /// Goes on to the next stage: time runs again; after the table's last stage the lobby
    /// opens at no cost; without fish the "popup.fishLack" popup shows; otherwise one fish
    /// is spent, the next stage is chosen as a first entry and the scene "Game" loads.
    void OnNextStage();

private:
    engine::Command OnNextStage_{this, "OnNextStage", [this] { OnNextStage(); }};
};

}  // namespace Gravewick::Contexts::Game
