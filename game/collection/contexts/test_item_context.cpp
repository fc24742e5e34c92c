/*
 * Fills a character card with its picture and name, keeps its selected flag and announces changes
 * to it, and leads the player to the character's panels or to a switch of character. A switch goes
 * from OnEquire through a confirmation popup to OnChanracterEquire, which updates the player data
 * before it signals listeners. The card must be held by a shared_ptr, or the confirmation cannot
 * reach it.
 */
#include "game/collection/contexts/test_item_context.h"

#include "game/collection/character_records.h"
#include "game/collection/collection_panels.h"
#include "game/content/model_manager.h"
#include "game/content/sound_manager.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/save/player_manager.h"

using Gravewick::Save::PlayerManager;

namespace Gravewick::Contexts::Lobby {

TestItemContext::TestItemContext(int characterID) {
    CharacterID = characterID;
    std::optional<int> costume = WornCostume(characterID);
    // A character with no worn costume falls back to its first one; with neither, Profile keeps
    // its default.
    if (!costume)
        costume = FirstCostume(characterID);
    if (costume)
        Profile = CardPicture(*costume);
    if (const auto& characters = ModelManager::Instance().CharacterDataContainer())
        if (const CharacterData* row = characters->At(characterID))
            Name = row->Name;
}

void TestItemContext::Show() {
    SoundManager::PlayEffect("Ui_Click");
    // Runs while selected_ is still false, so a callback that looks for the open card does not
    // meet this one as selected.
    if (onSelect)
        onSelect(*this);
    selected_ = true;
    OnSelected.Emit(*this);
}

void TestItemContext::Hide() {
    SoundManager::PlayEffect("Ui_Click");
    Deselect();
}

void TestItemContext::Deselect() {
    selected_ = false;
    OnDeselected.Emit(*this);
}

void TestItemContext::OnOpenScenario() {
    OpenScenarioPanel(CharacterID);
}

void TestItemContext::OnOpenCostume() {
    OpenCostumePanel(CharacterID);
}

void TestItemContext::OnEquire() {
    SoundManager::PlayEffect("Ui_Click");
    if (PlayerManager::Instance().Character() == CharacterID.Get())
        return;
    if (!OwnsCharacter(CharacterID)) {
        PopupManager::ShowPopup(PopupContext::Builder("popup.characterNotEquire").Build());
        return;
    }
    // The popup may outlive the card, so the callback holds a weak reference and confirming does
    // nothing once the card is gone.
    PopupManager::ShowPopup(PopupContext::Builder("poup.characterChange")
                                .AddConfirm([card = weak_from_this()] {
                                    if (const auto self = card.lock())
                                        self->OnChanracterEquire();
                                })
                                .Build());
}

void TestItemContext::OnChanracterEquire() {
    PlayerManager::Instance().SetCharacter(CharacterID);
    OnCharacterChange.Emit(*this);
}

}  // namespace Gravewick::Contexts::Lobby
