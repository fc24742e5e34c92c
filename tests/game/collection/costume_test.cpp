/*
 * Drives the lobby's costume list through its context: a character is set, a listed costume is
 * tapped, a popup may be confirmed, and the outcome is read from the items, the player's save and
 * the character's card. A tap on a costume not owned leads to an offer, while a tap on an owned
 * one dresses the character if the player has that character. Tests that need costumes or
 * characters in the save add them before the lobby is opened. The marks strings put a whole list's
 * state into one comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/collection/costume_view.h"
#include "game/lobby/popup_summit_type.h"
#include "tests/game/collection/collection_fixture.h"

using namespace Gravewick;
using Gravewick::Contexts::Lobby::CostumeItemContext;

namespace {

// The member lobby_ stays null until SetUpLobby runs, and Open reads through it, so SetUpLobby has
// to come first. A test that makes its own Costumes context needs neither.
class CostumeTest : public collection_test::CollectionTest {
protected:
    // Assigns the character straight to the context, without the view. The list follows from that
    // assignment, so it can be read as soon as this returns.
    Costumes& Open(CharacterType character) {
        Costumes& costumes = *lobby_->CharacterSelection()->Costume.Get();
        costumes.CharacterType = character;
        return costumes;
    }
    // Looks an item up by costume ID, not by position: for the Angler, ID 4 is at index 1. The
    // reference is to an item of the current list, so look it up again after a change of
    // character.
    CostumeItemContext& Item(Costumes& costumes, int id) {
        for (const auto& item : costumes.CostumeItems)
            if (item->ID.Get() == id)
                return *item;
        throw std::logic_error("costume " + std::to_string(id) + " is not listed");
    }
    std::vector<int> Listed(const Costumes& costumes) {
        std::vector<int> ids;
        for (const auto& item : costumes.CostumeItems)
            ids.push_back(item->ID);
        return ids;
    }
    /// Owned and worn marks of the listed costumes, as "id", "id$" (owned) and "id*" (worn).
    std::vector<std::string> Marks(const Costumes& costumes) {
        std::vector<std::string> out;
        for (const auto& item : costumes.CostumeItems)
            out.push_back(std::to_string(item->ID.Get()) + (item->Owned.Get() ? "$" : "") +
                          (item->Worn.Get() ? "*" : ""));
        return out;
    }
    void SetUpLobby() { lobby_ = &Lobby(); }
    LobbyMasterView* lobby_ = nullptr;
};

// A new player has 1 jewel and the costume costs 30. The offer is still made; the balance is
// judged only when it is confirmed.
TEST_F(CostumeTest, TooFewJewelsShowThePriceThenSaySo) {
    SetUpLobby();
    Costumes& costumes = Open(CharacterType::Angler);
    EXPECT_EQ(Listed(costumes), (std::vector<int>{0, 4}));
    CostumeItemContext& captain = Item(costumes, 4);
    EXPECT_EQ(captain.Jewel.Get(), 30);
    EXPECT_EQ(captain.Profile.Get().ToString(), "costuome:angler/captain/profile.png");
    EXPECT_EQ(captain.KnifeIcon.Get().ToString(), "costuome:angler/captain/knife_icon.png");
    EXPECT_EQ(captain.BalloonIcon.Get().ToString(), "costuome:angler/captain/balloon_icon.png");

    // The click count is compared with its value just before the tap, since opening the lobby may
    // already have added to it.
    const auto before = clicks();
    costumes.OnClick(captain);
    EXPECT_EQ(clicks(), before + 1);
    auto offer = PopupRequests().back();
    EXPECT_EQ(offer->Contents.Get(), "구매할까요?");
    EXPECT_EQ(offer->Confirm.Get(), "보석 30개로 구매");
    EXPECT_EQ(offer->PopupSummitType.Get(), PopupSummitType::Type_2);
    EXPECT_EQ(player().Jewel(), 1) << "a new player";

    // Confirming the offer puts a second popup after it, which is why the checks below look at the
    // newest request and no longer at offer.
    Confirm();
    EXPECT_EQ(LastPopup(), "popup.jewelLack");
    EXPECT_EQ(PopupRequests().back()->Confirm.Get(), "확인");
    EXPECT_EQ(player().Jewel(), 1);
    EXPECT_EQ(costumes.CostumeCollection.Get(), (std::vector<int>{0}));
    // "0$*" is the default costume, owned and worn, and "4" has neither mark, so the failed
    // purchase changed neither the save nor the list.
    EXPECT_EQ(Marks(costumes), (std::vector<std::string>{"0$*", "4"}));
}

TEST_F(CostumeTest, ABoughtCostumeIsOwnedNotWornUntilTappedAgain) {
    struct Case {
        int id;
        int jewels;
        int left;
    };
    // Exactly the price, and a free costume (the Nurse's default, which a new player lacks).
    for (const Case& c : {Case{4, 30, 0}, Case{2, 1, 1}}) {
        SCOPED_TRACE(c.id);
        // Resets the save for each case. Otherwise costume 4 from the first case would still be
        // owned in the second, and the collection would not be just {0, 2}.
        player().WriteNewPlayer();
        player().SetJewel(c.jewels);
        // A context of its own, made after the save is prepared and used without a lobby, so each
        // case starts with a fresh list.
        Costumes costumes;
        costumes.CharacterType = c.id == 4 ? CharacterType::Angler : CharacterType::Nurse;
        CostumeItemContext& item = Item(costumes, c.id);
        costumes.OnClick(item);
        Confirm();
        EXPECT_EQ(LastPopup(), "popup.buyComplete");
        // 30 jewels less the price of 30 leaves 0, which shows that the exact price is enough. The
        // free costume takes nothing, so 1 stays 1.
        EXPECT_EQ(player().Jewel(), c.left);
        EXPECT_EQ(costumes.CostumeCollection.Get(), (std::vector<int>{0, c.id}));
        // The same item object is read before and after the purchase: its mark is updated in
        // place, with no new list.
        EXPECT_TRUE(item.Owned.Get());
        EXPECT_FALSE(item.Worn.Get());
        EXPECT_EQ(player().Costume(), 0);
    }
}

TEST_F(CostumeTest, TappingAnOwnedCostumeDressesTheCharacterAndItsCard) {
    // Added before the lobby opens, so the list starts with costume 4 owned and the tap dresses
    // the character without an offer.
    player().AddCostume(4);
    SetUpLobby();
    Costumes& costumes = Open(CharacterType::Angler);
    std::vector<std::pair<int, int>> dressed;
    auto watch = player().On_CostumeChanged.Connect(
        [&](int character, int costume) { dressed.emplace_back(character, costume); });

    costumes.OnClick(Item(costumes, 4));
    EXPECT_EQ(costumes.CostumeID.Get(), 4);
    EXPECT_EQ(player().Costume(), 4);
    EXPECT_EQ(Marks(costumes), (std::vector<std::string>{"0$", "4$*"}));
    // Character 0's card takes its picture from the worn costume, so it has to change together
    // with the save.
    EXPECT_EQ(Card(*lobby_->CharacterSelection(), 0).Profile.Get(), CardOf(4));

    // The worn one again: dressed in the same costume, nothing else.
    costumes.OnClick(Item(costumes, 4));
    // The event is raised for both taps, even though the second changes no value. Listeners have
    // to cope with being told the same costume twice.
    EXPECT_EQ(dressed, (std::vector<std::pair<int, int>>{{0, 4}, {0, 4}}));
    EXPECT_EQ(popups(), 0u);
}

// Owning a costume and owning its character are separate facts in the save. Costume 6 is owned, so
// no offer appears, but the Nurse is not, so there is no one to dress and the tap must not add her
// to the save.
TEST_F(CostumeTest, AnOwnedCostumeOfACharacterNotOwnedIsNotPutOn) {
    player().AddCostume(6);
    SetUpLobby();
    Costumes& costumes = Open(CharacterType::Nurse);
    // Neither entry has the worn mark, because the worn costume is still 0, which is not in the
    // Nurse's list.
    EXPECT_EQ(Marks(costumes), (std::vector<std::string>{"2", "6$"}));
    costumes.OnClick(Item(costumes, 6));
    EXPECT_EQ(popups(), 0u);
    EXPECT_EQ(player().CharacterSave().Characters->size(), 1u);
    EXPECT_EQ(costumes.CostumeID.Get(), 0) << "kept from before";
}

TEST_F(CostumeTest, TheListIsBuiltOnlyForANewCharacter) {
    SetUpLobby();
    Costumes& costumes = *lobby_->CharacterSelection()->Costume.Get();
    EXPECT_TRUE(costumes.CostumeItems.empty());
    int rebuilds = 0;
    auto watch = costumes.CostumeItems.changed.Connect([&](const engine::CollectionChange& c) {
        // Counts only insertions at index 0. A rebuild that fills in two costumes inserts at 0 and
        // then at 1, so it adds one to the count and not two.
        rebuilds += c.kind == engine::CollectionChange::Kind::Inserted && c.index == 0;
    });
    struct Step {
        CharacterType character;
        bool rebuilt;
        std::vector<int> listed;
    };
    // The steps run in order on one context, so each depends on the character left by the step
    // before. The last repeats the Nurse and is the one that must leave the list alone.
    const Step steps[] = {
        {CharacterType::Angler, true, {0, 4}},  // the first opening, even for the Angler
        {CharacterType::Idol, true, {3, 7}},
        {CharacterType::Nurse, true, {2, 6}},
        {CharacterType::Nurse, false, {2, 6}},
    };
    for (const Step& s : steps) {
        const auto first = costumes.CostumeItems.empty() ? nullptr : costumes.CostumeItems[0];
        const int before = rebuilds;
        // Goes through the view's SetUp, the route the panel takes when it opens, instead of
        // assigning the character as Open does.
        lobby_->gameObject().GetComponentInChildren<CostumeView>(true)->SetUp(s.character);
        EXPECT_EQ(rebuilds, before + (s.rebuilt ? 1 : 0)) << static_cast<int>(s.character);
        EXPECT_EQ(Listed(costumes), s.listed);
        if (!s.rebuilt) {
            EXPECT_EQ(costumes.CostumeItems[0], first) << "the same items";
        }
    }
}

TEST_F(CostumeTest, TheWornMarkFollowsASwitchThatResetsTheCostume) {
    // The Nurse is owned and wears costume 6, but her default, 2, was never added to the save.
    // That is why "2" has no owned mark here or after the switch.
    Give(2, 6);
    SetUpLobby();
    Costumes& costumes = Open(CharacterType::Nurse);
    EXPECT_EQ(Marks(costumes), (std::vector<std::string>{"2", "6$*"}));
    auto& selection = *lobby_->CharacterSelection();
    // Asks to switch to character 2, which takes effect on the confirm. The switch puts her back
    // in her default, so the worn costume goes from 6 to 2 while 6 remains owned.
    selection.OnOpenCharacterCostume(2);
    Confirm();
    Open(CharacterType::Nurse);  // the same character: not rebuilt
    EXPECT_EQ(costumes.CostumeID.Get(), 2);
    EXPECT_EQ(Marks(costumes), (std::vector<std::string>{"2*", "6$"}))
        << "the default costume is worn though the player never bought it";
}

TEST_F(CostumeTest, AGoneLobbyHearsNoMoreCostumes) {
    SetUpLobby();
    // Kept in a local because the context is read again after the lobby that supplied it has been
    // destroyed.
    auto costumes = lobby_->CharacterSelection()->Costume.Get();
    engine::Destroy(lobby_->gameObject());
    Frames(1);
    player().AddCostume(5);
    // The player now owns costume 5 as well, yet the old context still lists only 0: it stopped
    // following the player's events when its lobby went.
    EXPECT_EQ(costumes->CostumeCollection.Get(), (std::vector<int>{0}));
}

}  // namespace
