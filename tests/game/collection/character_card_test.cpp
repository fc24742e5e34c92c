/*
 * Checks what a character card shows: its fan of buttons and its costume pictures. The tests build
 * a lobby whose list is bound to the selection's TestItems, act on a card's context, step frames
 * and then read the view or the context's Profile. Nothing is checked at once after an action,
 * since both effects play out over several frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/binding/list_view.h"
#include "engine/ui/rect_transform.h"
#include "game/collection/character_profile_view.h"
#include "tests/game/collection/collection_fixture.h"

using namespace Gravewick;
using Gravewick::Contexts::Lobby::TestItemContext;

namespace {

// The cards as the panel lists them, from the lobby's own card template.
class CharacterCardTest : public collection_test::CollectionTest {
protected:
    LobbyMasterView& CardsLobby() {
        return Lobby(R"({"name":"Cards","components":[{"type":"List",
            "items":"LobbyMaster.CharacterSelection.TestItems","item":"lobby:ui/character_card.json"}]})");
    }
    // The list holds its item views in the order of TestItems, so a card's index there finds its
    // view. An unknown character throws and fails the test.
    CharacterProfileView& ViewOf(LobbyMasterView& lobby, int character) {
        auto* list = lobby.gameObject().GetComponentInChildren<engine::ListView>();
        const auto& cards = lobby.CharacterSelection()->TestItems;
        for (size_t i = 0; i < cards.size(); ++i)
            if (cards[i]->CharacterID.Get() == character)
                return *list->items().at(i)->GetComponent<CharacterProfileView>();
        throw std::logic_error("no card view");
    }
    /// Each button's height below the top and whether it shows, as "y" or "(y)" when hidden.
    std::vector<std::string> Buttons(const CharacterProfileView& view) {
        std::vector<std::string> out;
        for (const auto& item : view.activeItem) {
            const std::string y = std::to_string(static_cast<int>(item->anchoredPosition().y));
            out.push_back(item->gameObject().activeSelf() ? y : "(" + y + ")");
        }
        return out;
    }
};

TEST_F(CharacterCardTest, SelectingFansTheButtonsOutAndDeselectingGathersAndHidesThem) {
    LobbyMasterView& lobby = CardsLobby();
    Selection& selection = SelectionOf(lobby);
    CharacterProfileView& angler = ViewOf(lobby, 0);
    ASSERT_EQ(angler.activeItem.size(), 3u);
    EXPECT_EQ(Buttons(angler), (std::vector<std::string>{"(0)", "(0)", "(0)"}));

    Card(selection, 0).Show();
    Frames(11);  // 0.35 s
    EXPECT_EQ(Buttons(angler), (std::vector<std::string>{"0", "-100", "-200"}));

    Card(selection, 0).Hide();
    Frames(5);
    for (const auto& item : angler.activeItem)
        EXPECT_TRUE(item->gameObject().activeSelf()) << "still folding";
    // Folding needs the same 11 frames as fanning out. The buttons are still active after five,
    // because they are hidden only when the movement has ended.
    Frames(6);
    EXPECT_EQ(Buttons(angler), (std::vector<std::string>{"(0)", "(0)", "(0)"}));

    // Selecting another card folds the first one away.
    Card(selection, 0).Show();
    Frames(11);
    // No Hide is called for the first card: showing another must start its folding, and both
    // movements finish within the same 11 frames.
    Card(selection, 3).Show();
    Frames(11);
    EXPECT_EQ(Buttons(angler), (std::vector<std::string>{"(0)", "(0)", "(0)"}));
    EXPECT_EQ(Buttons(ViewOf(lobby, 3)), (std::vector<std::string>{"0", "-100", "-200"}));
}

TEST_F(CharacterCardTest, SwitchingThroughTheCardPlaysTheCostumesPicturesOnce) {
    // The change goes into a copy, which leaves the container the manager held until now as it
    // was.
    auto skins = std::make_shared<CharacterSkinDataContainer>(
        *ModelManager::Instance().CharacterSkinDataContainer());
    // The first picture is the card's usual one, CardOf(2), so the first change seen is to
    // frames[1] and the run ends on frames[0].
    const std::vector<engine::AssetRef> frames = {CardOf(2), CardOf(6), CardOf(3)};
    skins->ListItem[2].Profiles = frames;
    ModelManager::Instance().SetCharacterSkinDataContainer(skins);
    Give(2, 2);
    LobbyMasterView& lobby = CardsLobby();
    TestItemContext& nurse = Card(SelectionOf(lobby), 2);
    std::vector<std::pair<int, engine::AssetRef>> shown;
    // Stays 0 until the loop starts, so a picture set by the confirmation itself would be recorded
    // under frame 0.
    int frame = 0;
    auto watch = nurse.Profile.changed.Connect(
        [&](const engine::AssetRef& picture) { shown.emplace_back(frame, picture); });

    nurse.OnEquire();
    Confirm();
    // Three pictures at 0.0625 s each end at 0.1875 s, on frame 6. Running on to frame 12 shows
    // that the sequence doesn't start again.
    for (frame = 1; frame <= 12; ++frame)
        Frames(1);
    // A picture each 0.0625 s, then the first again.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].second, frames[1]);
    EXPECT_EQ(shown[1].second, frames[2]);
    EXPECT_EQ(shown[2].second, frames[0]);
    EXPECT_EQ(shown[2].first, 6) << "0.1875 s after the switch, the first frame after it";
    EXPECT_EQ(player().Costume(), 2);
}

}  // namespace
