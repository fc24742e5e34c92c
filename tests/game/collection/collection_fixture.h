#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/collection/contexts/character_selection_context.h"
#include "game/content/character_skin_data.h"
#include "game/content/table_reader.h"
#include "game/lobby/lobby_master_view.h"
#include "tests/game/lobby/lobby_panels_fixture.h"

namespace collection_test {

/// The lobby panels' fixture with the shipped costume table (each character's default
/// costume free at IDs 0 to 3, one more each: 4 Angler 30, 5 BaseballBoy 30, 6 Nurse 40,
/// 7 Idol 50 jewels), a character track, and the lobby with the character selection, costume
/// and story panels.
class CollectionTest : public lobby_test::LobbyPanelsTest {
protected:
    using Selection = Gravewick::Contexts::Lobby::CharacterSelectionContext;
    using Costumes = Gravewick::Contexts::Lobby::CostumeContext;

    CollectionTest() {
        Gravewick::ModelManager& model = Gravewick::ModelManager::Instance();
        model.SetCharacterSkinDataContainer(
            Gravewick::LoadTable<Gravewick::CharacterSkinDataContainer>(
                rt().assets(), {"costuome", "CharacterSkinDataContainer.json"}));
        memory_->Put("audio:character.wav", audio_test::MakeWav(0.2));
        auto sounds = std::make_shared<Gravewick::SoundDataContainer>(*model.SoundDataContainer());
        sounds->ListItem.push_back({{}, "Character", {"audio", "character.wav"}});
        model.SetSoundDataContainer(sounds);
        auto locale =
            std::make_shared<Gravewick::LocaleDataContainer>(*model.LocaleDataContainer());
        for (const char* key : {"poup.characterChange", "popup.characterNotEquire",
                                "popup.jewelLack", "popup.buyComplete"})
            locale->ListItem.push_back({{}, key, key, key, key, key});
        locale->ListItem.push_back({{}, "popup.costumeBuy", "구매할까요?", "Buy it?", "", ""});
        locale->ListItem.push_back(
            {{}, "popup.jewelBuySummit", "보석 {0}개로 구매", "Buy for {0} jewels", "", ""});
        model.SetLocaleDataContainer(locale);
    }

    /// The lobby with the three panels; `extra` entries go beside them.
    Gravewick::LobbyMasterView& Lobby(const std::string& extra = "") {
        return OpenLobby(
            R"({"name":"CharacterSelection","active":false,"components":[{"type":"CharacterSelectionView","viewName":"CharacterSelection"}]},
            {"name":"Costume","active":false,"components":[{"type":"CostumeView","viewName":"Costume","lobbyMaster":"."}]},
            {"name":"Scenario","active":false,"components":[{"type":"UIView","viewName":"Scenario"}]})" +
            (extra.empty() ? "" : "," + extra));
    }
    Selection& SelectionOf(Gravewick::LobbyMasterView& lobby) {
        return *lobby.CharacterSelection();
    }
    /// The card of `character`.
    Gravewick::Contexts::Lobby::TestItemContext& Card(Selection& selection, int character) {
        for (const auto& card : selection.TestItems)
            if (card->CharacterID.Get() == character)
                return *card;
        throw std::logic_error("no card of character " + std::to_string(character));
    }
    /// The picture the card of a costume shows.
    static engine::AssetRef CardOf(int costume) {
        return Gravewick::ModelManager::Instance()
            .CharacterSkinDataContainer()
            ->ListItem.at(static_cast<size_t>(costume))
            .Profiles.at(0);
    }
    /// Gives the player `character` wearing `costume` (owned).
    void Give(int character, int costume) {
        player().AddCharacter(character);
        player().AddCostume(costume);
        player().SetCostume(character, costume);
    }
    /// Presses confirm on the newest popup.
    void Confirm() {
        auto requests = PopupRequests();
        ASSERT_FALSE(requests.empty());
        requests.back()->OnSummitWindow();
    }
    std::string LastPopup() {
        auto messages = PopupMessages();
        return messages.empty() ? "" : messages.back();
    }
};

}  // namespace collection_test
