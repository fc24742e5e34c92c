#pragma once

#include <optional>
#include <vector>

#include "engine/ui/binding/collection.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/binding/signal.h"
#include "game/collection/contexts/costume_item_context.h"
#include "game/content/game_data_enums.h"

namespace Gravewick::Contexts::Lobby {

/// The costume panel: every costume of one character, which of them the player owns and
/// which one the character wears.
class CostumeContext : public engine::Context {
public:
    /// Reads the player's costumes and follows their changes.
    CostumeContext();

    /// Unset until the panel is first opened, so that the first opening always builds.
    engine::Property<std::optional<Gravewick::CharacterType>> CharacterType{this, "CharacterType"};
    engine::Collection<CostumeItemContext> CostumeItems{this, "CostumeItems"};
    engine::Property<int> CostumeID{this, "CostumeID", 0};
    /// Every costume the player owns, of all characters, in the order of the record.
    engine::Property<std::vector<int>> CostumeCollection{this, "CostumeCollection"};

    /// Lists the costumes of the new CharacterType and reads what it wears.
    void CharacterTypeProperty_ValueChanged();
    /// Clicks; an owned costume is put on (when the character is owned), any other is
    /// offered for its price.
    void OnClick(CostumeItemContext& costumeItemContext);
    /// Clicks and closes the top panel.
    void OnClose();

    /// Ends the subscriptions to the player manager.
    void Detach();

private:
    void MarkItems();

    engine::Connection listChanged_;
    engine::Connection costumeChanged_;
    engine::Connection typeChanged_;
    engine::Connection marks_[2];
    engine::Command OnClick_{this, "OnClick", [this](const engine::BoundValue& arg) {
                                 if (auto item = engine::AsContext<CostumeItemContext>(arg))
                                     OnClick(*item);
                             }};
    engine::Command OnClose_{this, "OnClose", [this] { OnClose(); }};
};

}  // namespace Gravewick::Contexts::Lobby
