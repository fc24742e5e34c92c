/*
 * Lists one character's costumes and keeps their owned and worn marks current. A change of
 * CharacterType rebuilds CostumeItems from the costume table, while changes to CostumeCollection
 * or CostumeID only run MarkItems over the existing items. PlayerManager's signals feed those two
 * properties, and a click either wears an owned costume or opens a purchase popup.
 */
#include "game/collection/contexts/costume_context.h"

#include <algorithm>
#include <memory>

#include "game/collection/character_records.h"
#include "game/content/model_manager.h"
#include "game/content/sound_manager.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/save/player_manager.h"

using Gravewick::Save::PlayerManager;

namespace Gravewick::Contexts::Lobby {

namespace {

std::vector<int> CostumeIds(const std::vector<Gravewick::Save::Costume>& costumes) {
    std::vector<int> ids;
    ids.reserve(costumes.size());
    for (const Gravewick::Save::Costume& c : costumes)
        ids.push_back(c.CostumeID);
    return ids;
}

}  // namespace

CostumeContext::CostumeContext() {
    PlayerManager& player = PlayerManager::Instance();
    listChanged_ = player.On_CostumeListChanged.Connect(
        [this](const std::vector<Gravewick::Save::Costume>& costumes) {
            CostumeCollection = CostumeIds(costumes);
        });
    // What the listed character wears also changes from the character panel (a switch puts
    // it back into its default costume); the marks follow it.
    costumeChanged_ = player.On_CostumeChanged.Connect([this](int character, int costume) {
        // Changes to other characters are ignored, and so is every change while CharacterType is
        // unset.
        if (CharacterType.Get() && static_cast<int>(*CharacterType.Get()) == character)
            CostumeID = costume;
    });
    const auto save = player.CharacterSave();
    // A save without a costume list gives an empty collection. No items exist yet, so filling it
    // before the mark handlers are connected misses nothing.
    CostumeCollection = CostumeIds(save.Costumes.value_or(std::vector<Gravewick::Save::Costume>{}));
    typeChanged_ = CharacterType.changed.Connect(
        [this](const auto&) { CharacterTypeProperty_ValueChanged(); });
    marks_[0] = CostumeCollection.changed.Connect([this](const auto&) { MarkItems(); });
    marks_[1] = CostumeID.changed.Connect([this](const auto&) { MarkItems(); });
}

void CostumeContext::CharacterTypeProperty_ValueChanged() {
    const std::optional<Gravewick::CharacterType> type = CharacterType.Get();
    if (!type)
        return;
    std::vector<const CharacterSkinData*> rows;
    if (const auto& table = ModelManager::Instance().CharacterSkinDataContainer())
        rows = table->OfCharacter(*type);
    // A character the player does not own has no worn costume, and CostumeID then keeps its
    // earlier value.
    if (const std::optional<int> worn = WornCostume(static_cast<int>(*type)))
        CostumeID = *worn;
    CostumeItems.Clear();
    for (const CharacterSkinData* row : rows)
        CostumeItems.Add(std::make_shared<CostumeItemContext>(*row));
    // New items start with both marks false, and CostumeID was set before they existed, so they
    // are marked here.
    MarkItems();
}

// With owned IDs 0 and 4 and CostumeID 4, item 4 gets both marks, item 0 only Owned and item 5
// neither.
void CostumeContext::MarkItems() {
    const std::vector<int>& owned = CostumeCollection.Get();
    for (const auto& item : CostumeItems) {
        item->Owned = std::find(owned.begin(), owned.end(), item->ID.Get()) != owned.end();
        item->Worn = item->ID.Get() == CostumeID.Get();
    }
}

void CostumeContext::OnClick(CostumeItemContext& costumeItemContext) {
    SoundManager::PlayEffect("Ui_Click");
    const std::vector<int>& owned = CostumeCollection.Get();
    const int id = costumeItemContext.ID;
    if (std::find(owned.begin(), owned.end(), id) != owned.end()) {
        const std::optional<Gravewick::CharacterType> type = CharacterType.Get();
        // Owning the costume is not enough: without its character the click ends here, with no
        // popup.
        if (!type || !OwnsCharacter(static_cast<int>(*type)))
            return;
        CostumeID = id;
        PlayerManager::Instance().SetCostume(static_cast<int>(*type), CostumeID);
        return;
    }
    // The confirm action holds the item by shared pointer, so the purchase can still complete
    // after the list has been rebuilt behind the popup.
    PopupManager::ShowPopup(
        PopupContext::Builder("popup.costumeBuy")
            .SetConfirmText("popup.jewelBuySummit")
            .AddConfirmValues(costumeItemContext.Jewel.Get())
            .AddConfirm([item = costumeItemContext.shared_from_this()] { item->OnCostumeBuy(); })
            .SetPopupSummitType(PopupSummitType::Type_2)
            .Build());
}

void CostumeContext::OnClose() {
    UINavigation::Instance().CloseTop();
}

void CostumeContext::Detach() {
    listChanged_.Disconnect();
    costumeChanged_.Disconnect();
}

}  // namespace Gravewick::Contexts::Lobby
