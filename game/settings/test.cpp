/*
 * Binds the test window's buttons to static grant functions that change the player's data through
 * the player manager. Awake puts the commands into the binding holder, a button then runs its
 * command, and each completed grant ends in the shared confirmation popup. The store button asks
 * first, and only the popup's confirm callback opens the page.
 */
#include "game/settings/test.h"

#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "game/content/character_data.h"
#include "game/content/character_skin_data.h"
#include "game/content/content_error.h"
#include "game/content/model_manager.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/save/player_manager.h"
#include "game/settings/store_page.h"

using Gravewick::Contexts::PopupContext;
using Gravewick::Save::PlayerManager;

namespace Gravewick {

namespace {

void Done() {
    PopupManager::ShowPopup(PopupContext::Builder("popup.buyComplete").Build());
}

/// What the window's buttons bind to.
class TestCommands : public engine::Context {
    // The commands call static functions and capture nothing, so they do not depend on the Test
    // component that created this context.
    engine::Command OnJewelDrop_{this, "OnJewelDrop", [] { Test::OnJewelDrop(); }};
    engine::Command OnStageAllOpen_{this, "OnStageAllOpen", [] { Test::OnStageAllOpen(); }};
    engine::Command OnDropCharacter_{this, "OnDropCharacter", [] { Test::OnDropCharacter(); }};
    engine::Command OnMarket_{this, "OnMarket", [] { Test::OnMarket(); }};
    engine::Command OnClose_{this, "OnClose", [] { UINavigation::Instance().CloseTop(); }};
};

}  // namespace

void Test::OnJewelDrop() {
    PlayerManager& player = PlayerManager::Instance();
    player.SetJewel(player.Jewel() + kJewelDrop);
    Done();
}

void Test::OnStageAllOpen() {
    const auto& stages = ModelManager::Instance().StageDataContainer();
    // The stage number becomes the row count of the stage table: 40 rows give 40, and a missing
    // table gives 0.
    PlayerManager::Instance().SetStage(stages ? static_cast<int>(stages->ListItem.size()) : 0);
    Done();
}

void Test::OnDropCharacter() {
    PlayerManager& player = PlayerManager::Instance();
    ModelManager& model = ModelManager::Instance();
    // A ContentError ends the whole run at the row that raised it. Rows before it stay granted,
    // and if a character fails, no costume is reached.
    try {
        if (const auto& characters = model.CharacterDataContainer())
            for (const CharacterData& row : characters->ListItem)
                player.AddCharacter(row.ID);
        if (const auto& skins = model.CharacterSkinDataContainer())
            for (const CharacterSkinData& row : skins->ListItem)
                player.AddCostume(row.ID);
    } catch (const ContentError& e) {
        engine::LogError(std::string("test window: not every character was given: ") + e.what());
        // Returning here skips Done, so the confirmation appears only after a full run.
        return;
    }
    Done();
}

void Test::OnMarket() {
    PopupManager::ShowPopup(PopupContext::Builder("popup.buyComplete")
                                .SetConfirmText("좋아요")
                                .SetCancelText("싫어요")
                                .SetPopup("TestWindow")
                                .AddConfirm(&Test::TestMarket)
                                .Build());
}

void Test::TestMarket() {
    OpenStorePage();
}

void Test::Deserialize(engine::FieldReader& f) {
    f.ReadRef("contextHolder", contextHolder);
}

void Test::Awake() {
    // The holder is optional; without one no commands are bound.
    if (engine::BindingHolder* holder = contextHolder.get())
        holder->SetContext(std::make_shared<TestCommands>(), "Test");
}

}  // namespace Gravewick
