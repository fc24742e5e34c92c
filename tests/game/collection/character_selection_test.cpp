/*
 * Covers the character selection: the cards' starting layout, switching character from the panel
 * or a card, the costume and scenario panels, the music and the selected card. The panel's route
 * goes through the selection object, while a card's goes through its own TestItemContext. Both ask
 * for confirmation before they switch the player to another owned character, but they treat the
 * costume differently. The tests act on these contexts and then compare the player, the cards, the
 * popups and the click count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/sound_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/lobby/ui_view.h"
#include "tests/game/collection/collection_fixture.h"

using namespace Gravewick;
using Gravewick::Contexts::Lobby::TestItemContext;

namespace {

class CharacterSelectionTest : public collection_test::CollectionTest {};

TEST_F(CharacterSelectionTest, ANewPlayersCardsStandInTheirPlacesBackToFront) {
    Selection& selection = SelectionOf(Lobby());
    // Rows follow the list's order and not the character IDs: y falls from 720 through 600 and 530
    // to 406, which puts the Angler last and so in front.
    struct Expected {
        int character;
        float scale;
        engine::Vec3 position;
        engine::Vec3 additive;
        bool hold;
    };
    // Highest in the picture first, so the nearer cards are drawn over the farther ones.
    const Expected expected[] = {
        {1, 0.8f, {1050, 720, 0}, {0, 0, 0}, false},
        {3, 1.1f, {620, 600, 0}, {0, 0, 0}, false},
        {2, 1.1f, {1730, 530, 0}, {110, 0, 0}, false},
        {0, 1.0f, {1222, 406, 0}, {0, 0, 0}, true},
    };
    ASSERT_EQ(selection.TestItems.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const TestItemContext& card = *selection.TestItems[i];
        const Expected& e = expected[i];
        EXPECT_EQ(card.CharacterID.Get(), e.character) << i;
        EXPECT_FLOAT_EQ(card.CharacterScale.Get(), e.scale) << i;
        EXPECT_EQ(card.Position.Get(), e.position) << i;
        EXPECT_EQ(card.Addtive.Get(), e.additive) << i;
        EXPECT_EQ(card.Hold.Get(), e.hold) << i;
        EXPECT_EQ(card.Equire.Get(), e.hold) << i << ": only the Angler is owned and chosen";
        // The default costumes are IDs 0 to 3, one per character.
        EXPECT_EQ(card.Profile.Get(), CardOf(e.character)) << i;
    }
    EXPECT_EQ(selection.CharacterType.Get(), CharacterType::Angler);
    EXPECT_TRUE(selection.Active.Get());
}

TEST_F(CharacterSelectionTest, TheChosenCharacterFromACardOnlyClicksFromThePanelItIsDressedAgain) {
    Give(0, 4);  // the Angler wears his bought costume
    Selection& selection = SelectionOf(Lobby());
    EXPECT_EQ(Card(selection, 0).Profile.Get(), CardOf(4));

    auto before = clicks();
    // He is already the chosen character, so his card has nothing to switch: the press counts as a
    // click and opens no popup.
    Card(selection, 0).OnEquire();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(popups(), 0u);

    // The panel asks even for the character already chosen. Confirming replaces costume 4 with
    // costume 0, his default, which has the same ID as the character.
    selection.OnOpenCharacterCostume(0);
    EXPECT_EQ(LastPopup(), "poup.characterChange");
    Confirm();
    EXPECT_EQ(player().Character(), 0);
    EXPECT_EQ(player().Costume(), 0) << "the panel's switch puts the default costume back on";
    EXPECT_EQ(Card(selection, 0).Profile.Get(), CardOf(0));
}

// Switching to the Nurse, who wears her night shift, from the panel or from her card.
class NurseSwitchTest : public collection_test::CollectionTest,
                        public ::testing::WithParamInterface<bool> {};

// Runs once for each route from the same start, the Nurse owned and wearing costume 6. After the
// confirmation she wears 2 by the panel's route and still 6 by the card's.
TEST_P(NurseSwitchTest, ThePanelsSwitchResetsTheCostumeTheCardsKeepsIt) {
    const bool fromPanel = GetParam();
    Give(2, 6);
    Selection& selection = SelectionOf(Lobby());
    TestItemContext& nurse = Card(selection, 2);
    // Hold means owned and Equire means chosen, so before the switch she has the first without the
    // second.
    EXPECT_TRUE(nurse.Hold.Get());
    EXPECT_FALSE(nurse.Equire.Get());
    EXPECT_EQ(nurse.Profile.Get(), CardOf(6));
    int cardEvents = 0;
    auto watch = nurse.OnCharacterChange.Connect([&](TestItemContext&) { ++cardEvents; });

    if (fromPanel) {
        // The panel moves its own CharacterType at once, while the player's character waits for
        // the confirmation.
        selection.OnOpenCharacterCostume(2);
        EXPECT_EQ(selection.CharacterType.Get(), CharacterType::Nurse);
    } else {
        nurse.OnEquire();
    }
    EXPECT_EQ(LastPopup(), "poup.characterChange");
    EXPECT_EQ(player().Character(), 0) << "nothing changes before the confirmation";
    Confirm();

    const int costume = fromPanel ? 2 : 6;
    EXPECT_EQ(player().Character(), 2);
    EXPECT_EQ(player().Costume(), costume);
    EXPECT_EQ(nurse.Profile.Get(), CardOf(costume));
    EXPECT_TRUE(nurse.Equire.Get());
    EXPECT_FALSE(Card(selection, 0).Equire.Get());
    // OnCharacterChange belongs to the card's route. The panel's switch updates the card's Profile
    // and Equire without raising it.
    EXPECT_EQ(cardEvents, fromPanel ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(PanelOrCard, NurseSwitchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Panel" : "Card"; });

TEST_F(CharacterSelectionTest, ACharacterNotOwnedIsRefusedEitherWay) {
    Selection& selection = SelectionOf(Lobby());
    Card(selection, 3).OnEquire();
    EXPECT_EQ(LastPopup(), "popup.characterNotEquire");
    selection.OnOpenCharacterCostume(3);
    // Two refusals and no confirmation between them: both routes check ownership before they ask.
    EXPECT_EQ(PopupMessages(),
              (std::vector<std::string>{"popup.characterNotEquire", "popup.characterNotEquire"}));
    EXPECT_EQ(selection.CharacterType.Get(), CharacterType::Angler);
    // A confirmation left open from before the character went away changes nothing.
    selection.CharacterType = CharacterType::Idol;
    // Setting the type by hand goes round the refusal in OnOpenCharacterCostume, so Test has to
    // check ownership itself. The player stays with character 0.
    selection.Test();
    EXPECT_EQ(player().Character(), 0);
}

TEST_F(CharacterSelectionTest, TheCostumePanelOpensForTheCharacterOfThePanelOrOfTheCard) {
    Give(2, 2);
    LobbyMasterView& lobby = Lobby();
    Selection& selection = SelectionOf(lobby);
    // The popup this opens is left unanswered, because the costume panel follows the selection's
    // CharacterType and not the player's character.
    selection.OnOpenCharacterCostume(2);  // the panel's character is now the Nurse
    struct Case {
        const char* from;
        std::function<void()> open;
        CharacterType listed;
    };
    // The cards open their own character's costumes whatever the panel has selected. The Idol
    // isn't owned here, and her costumes are listed all the same.
    const Case cases[] = {
        {"panel", [&] { selection.OnOpenCostume(); }, CharacterType::Nurse},
        {"Idol's card", [&] { Card(selection, 3).OnOpenCostume(); }, CharacterType::Idol},
        {"Angler's card", [&] { Card(selection, 0).OnOpenCostume(); }, CharacterType::Angler},
    };
    for (const Case& c : cases) {
        const auto before = clicks();
        c.open();
        EXPECT_EQ(clicks(), before + 1) << c.from;
        EXPECT_TRUE(PanelActive("Costume")) << c.from;
        EXPECT_EQ(selection.Costume.Get()->CharacterType.Get(), c.listed) << c.from;
        for (const auto& item : selection.Costume.Get()->CostumeItems)
            EXPECT_EQ(item->CharacterType.Get(), c.listed) << c.from;
        // Closing after each case makes the next PanelActive check prove a new opening and not a
        // panel left over.
        selection.Costume.Get()->OnClose();
        EXPECT_FALSE(PanelActive("Costume")) << c.from;
    }
    Card(selection, 1).OnOpenScenario();
    EXPECT_TRUE(PanelActive("Scenario"));
}

TEST_F(CharacterSelectionTest, ThePanelPlaysTheCharactersMusicWhileOpen) {
    LobbyMasterView& lobby = Lobby();
    EXPECT_EQ(SoundManager::GetBackground(), "Lobby");
    lobby.Profile()->OnOpenCharacterSelection();
    EXPECT_TRUE(PanelActive("CharacterSelection"));
    EXPECT_EQ(SoundManager::GetBackground(), "Character");
    // The costume panel over it keeps the music.
    SelectionOf(lobby).OnOpenCostume();
    EXPECT_EQ(SoundManager::GetBackground(), "Character");
    // CloseTop takes away just the costume panel. The selection panel below is still open, so its
    // music goes on until that one closes too.
    UINavigation::Instance().CloseTop();
    EXPECT_EQ(SoundManager::GetBackground(), "Character");
    SelectionOf(lobby).OnCloseCharacterSelection();
    EXPECT_FALSE(PanelActive("CharacterSelection"));
    EXPECT_EQ(SoundManager::GetBackground(), "Lobby");
    // An empty stack shows that closing took both panels off the navigation and didn't merely hide
    // them.
    EXPECT_TRUE(UINavigation::Instance().Empty());
}

TEST_F(CharacterSelectionTest, SelectingACardDeselectsTheOneOpenBefore) {
    Selection& selection = SelectionOf(Lobby());
    std::vector<std::string> events;
    // Declared after events, so the connections are destroyed first: their handlers hold a
    // reference to it. The ID is captured by value because it ends with each pass of the loop.
    std::vector<engine::Connection> watches;
    for (const auto& card : selection.TestItems) {
        const int id = card->CharacterID;
        watches.push_back(card->OnSelected.Connect(
            [&events, id](TestItemContext&) { events.push_back("+" + std::to_string(id)); }));
        watches.push_back(card->OnDeselected.Connect(
            [&events, id](TestItemContext&) { events.push_back("-" + std::to_string(id)); }));
    }
    const auto before = clicks();
    Card(selection, 0).Show();
    Card(selection, 2).Show();
    Card(selection, 2).Hide();
    // Showing card 2 first deselects card 0, so "-0" comes before "+2". That makes four events
    // from three presses.
    EXPECT_EQ(events, (std::vector<std::string>{"+0", "-0", "+2", "-2"}));
    EXPECT_EQ(clicks(), before + 3) << "a click per press, none for the card folded away";
}

}  // namespace
