/*
 * Keeps the four character cards in step with the player's save and turns the panel's buttons into
 * popups, character switches and other panels. The constructor builds and orders the cards before
 * it subscribes to PlayerManager, whose signals then refresh ownership, the current mark and the
 * card pictures. CharacterType carries the choice from a character button to the confirmed switch
 * in Test and to the costume and story buttons.
 */
#include "game/collection/contexts/character_selection_context.h"

#include <algorithm>
#include <vector>

#include "game/collection/character_records.h"
#include "game/collection/collection_panels.h"
#include "game/content/sound_manager.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/save/player_manager.h"

using Gravewick::Save::PlayerManager;

namespace Gravewick::Contexts::Lobby {

CharacterSelectionContext::CharacterSelectionContext() {
    Costume = std::make_shared<CostumeContext>();
    Scenario = std::make_shared<ScenarioContext>();

    std::vector<std::shared_ptr<TestItemContext>> cards;
    for (const CardPlace& place : kCards) {
        auto card = std::make_shared<TestItemContext>(place.character);
        card->CharacterScale = place.scale;
        card->Position = place.position;
        card->Addtive = place.additive;
        cards.push_back(std::move(card));
    }
    // Higher y comes first: heights 406, 720, 530 and 600 for characters 0 to 3 give the order 1,
    // 3, 2, 0.
    std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) {
        return a->Position.Get().y > b->Position.Get().y;
    });
    for (auto& card : cards) {
        // One card shows its buttons at a time.
        card->onSelect = [this](TestItemContext& chosen) {
            for (const auto& other : TestItems)
                if (other.get() != &chosen && other->selected())
                    other->Deselect();
        };
        TestItems.Add(card);
    }

    PlayerManager& player = PlayerManager::Instance();
    // Runs once by hand, after the cards exist, because it marks the cards found in TestItems.
    OnCharacterChanged(player.Character());
    characterChanged_ =
        player.On_CharacterChanged.Connect([this](int c) { OnCharacterChanged(c); });
    costumeChanged_ = player.On_CostumeChanged.Connect(
        [this](int character, int costume) { OnCostumeChanged(character, costume); });
    Active = true;
    CharacterType = static_cast<Gravewick::CharacterType>(player.Character());
}

void CharacterSelectionContext::OnCharacterChanged(int index) {
    for (const auto& card : TestItems) {
        card->Hold = OwnsCharacter(card->CharacterID);
        card->Equire = card->CharacterID.Get() == index;
    }
}

void CharacterSelectionContext::OnCostumeChanged(int character, int costume) {
    for (const auto& card : TestItems)
        if (card->CharacterID.Get() == character) {
            card->Profile = CardPicture(costume);
            return;
        }
}

void CharacterSelectionContext::OnOpenCharacterCostume(int number) {
    SoundManager::PlayEffect("Ui_Click");
    if (!OwnsCharacter(number)) {
        PopupManager::ShowPopup(PopupContext::Builder("popup.characterNotEquire").Build());
        return;
    }
    // Set before the player answers the popup, so the costume and story buttons follow this
    // character even if the switch is declined.
    Active = true;
    CharacterType = static_cast<Gravewick::CharacterType>(number);
    PopupManager::ShowPopup(PopupContext::Builder("poup.characterChange")
                                .AddConfirm([panel = weak_from_this()] {
                                    // The popup may outlive this context, so it holds a weak
                                    // pointer and the confirmation does nothing once the context
                                    // is gone.
                                    if (const auto self = panel.lock())
                                        self->Test();
                                })
                                .Build());
}

void CharacterSelectionContext::Test() {
    const int character = static_cast<int>(CharacterType.Get());
    if (!OwnsCharacter(character))
        return;
    PlayerManager& player = PlayerManager::Instance();
    player.SetCharacter(character);
    // Without a default costume the character is still switched, and no costume change is
    // requested.
    if (const std::optional<int> costume = DefaultCostume(character))
        player.SetCostume(character, *costume);
}

void CharacterSelectionContext::OnOpenCostume() {
    OpenCostumePanel(static_cast<int>(CharacterType.Get()));
}

void CharacterSelectionContext::OnOpenScenario() {
    OpenScenarioPanel(static_cast<int>(CharacterType.Get()));
}

void CharacterSelectionContext::OnCloseCharacterSelection() {
    UINavigation::Instance().CloseTop();
}

// The handlers capture this, so disconnecting stops PlayerManager from calling into the context.
void CharacterSelectionContext::Detach() {
    characterChanged_.Disconnect();
    costumeChanged_.Disconnect();
    if (const auto& costume = Costume.Get())
        costume->Detach();
}

}  // namespace Gravewick::Contexts::Lobby
