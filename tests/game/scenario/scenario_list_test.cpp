/*
 * Checks the list of character stories in the lobby: which stories it shows, how stars open them
 * and how an open one is played. The view's SetUp fills the scenario context for one character
 * from the story table and the player's save. Test on that context puts up a question, and
 * confirming it compares the player's stars with the price and records the story in the save. Each
 * item's Open flag then decides whether OnScenario starts it. The tests drive the view and read
 * the results from the context, the popups and the save.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/content/scenario_data.h"
#include "game/lobby/contexts/profile_context.h"
#include "game/lobby/popup_summit_type.h"
#include "game/scenario/contexts/scenario_context.h"
#include "game/scenario/scenario_view.h"
#include "tests/game/lobby/lobby_panels_fixture.h"

using namespace Gravewick;
using Gravewick::Contexts::Lobby::ProfileContext;
using Gravewick::Contexts::Lobby::ScenarioContext;
using Gravewick::Contexts::Lobby::ScenarioItemContext;

namespace {

// The id gives the name and both pictures: 20 becomes "scenario.20.title" and "list/20_lock.png".
ScenarioData Story(int id, CharacterType who, int price,
                   ScenarioType type = ScenarioType::Character) {
    ScenarioData row;
    row.ID = id;
    row.Name = "scenario." + std::to_string(id) + ".title";
    row.Lock = {"scenario", "list/" + std::to_string(id) + "_lock.png"};
    row.Unlock = {"scenario", "list/" + std::to_string(id) + "_unlock.png"};
    row.Price = price;
    row.ScenarioType = type;
    row.CharacterType = who;
    return row;
}

// Adds the story table, the popup texts and a lobby with the scenario panel to the lobby fixture.
// SetUp must be called before items are read, as it is what builds the list.
class ScenarioListTest : public lobby_test::LobbyPanelsTest {
protected:
    ScenarioListTest() {
        auto table = std::make_shared<ScenarioDataContainer>();
        // Story 22 has the same character as 20 and 23 but is a stage story, so it shows up if the
        // list filters by character alone.
        table->ListItem = {Story(20, CharacterType::Nurse, 7), Story(21, CharacterType::Idol, 12),
                           Story(22, CharacterType::Nurse, 0, ScenarioType::Stage),
                           Story(23, CharacterType::Nurse, 8),
                           Story(24, CharacterType::Idol, 0, ScenarioType::Stage)};
        ModelManager& model = ModelManager::Instance();
        model.SetScenarioDataContainer(table);
        // Works on a copy, so the texts already in the table stay available and the shared
        // container is not changed in place.
        auto locale = std::make_shared<LocaleDataContainer>(*model.LocaleDataContainer());
        locale->ListItem.push_back(
            {{}, "popup.scenario.buy", "열까요?", "Unlock this story?", "", ""});
        locale->ListItem.push_back(
            {{}, "popup.starBuySummit", "별 {0}개로 열기", "Unlock with {0} stars", "", ""});
        locale->ListItem.push_back(
            {{}, "popup.starLack", "별이 부족해요", "Not enough stars", "", ""});
        model.SetLocaleDataContainer(locale);
        player().SetLanguageCode("en");
        // Opened last, after the story and locale tables are set. The panel starts switched off.
        OpenLobby(R"({"name":"Scenario","active":false,
            "components":[{"type":"ScenarioView","viewName":"Scenario","contextHolder":"."}]})");
    }

    LobbyMasterView& lobby() { return *LobbyMasterView::TryInstance(); }
    ScenarioContext& list() {
        return *lobby().LobbyMasterContext->CharacterSelection.Get()->Scenario.Get();
    }
    // The panel is inactive, so the search has to include inactive objects. With no view present,
    // at(0) throws.
    ScenarioView& view() { return *rt().scenes().FindObjectsOfType<ScenarioView>(true).at(0); }
    std::vector<int> Listed() {
        std::vector<int> ids;
        for (const auto& item : list().ScenarioItems)
            ids.push_back(item->scenarioData.ID);
        return ids;
    }
    // Gives null for a story that is not in the current list, for example 21 while the Nurse's
    // stories are shown.
    std::shared_ptr<ScenarioItemContext> Item(int id) {
        for (const auto& item : list().ScenarioItems)
            if (item->scenarioData.ID == id)
                return item;
        return nullptr;
    }
    bool Owned(int id) {
        // A save may hold no list of stories at all, which counts as owning none.
        for (const auto& s :
             player().ScenarioSave().Scenarios.value_or(std::vector<Save::ScenarioBuyItem>{}))
            if (s.ID == id)
                return true;
        return false;
    }
    /// The newest popup's confirm button.
    void Confirm() {
        // Needs an open popup. If confirming leads to a further popup, that one is still open when
        // this returns.
        PopupRequests().back()->OnSummitWindow();
        Frames(12);  // the window closes
    }
};

TEST_F(ScenarioListTest, EachCharacterListsItsOwnCharacterStoriesInTableOrder) {
    struct Case {
        CharacterType who;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {CharacterType::Nurse, {20, 23}}, {CharacterType::Idol, {21}}, {CharacterType::Angler, {}}};
    // Bought before the list is built, so item 23 must come up open while 20 stays locked.
    player().AddScenarios(23);
    for (const Case& c : cases) {
        view().SetUp(c.who);
        EXPECT_EQ(Listed(), c.ids) << static_cast<int>(c.who) << ": stage stories never listed";
    }
    // The last case left an empty list, so the Nurse's items are built again before they are
    // looked up.
    view().SetUp(CharacterType::Nurse);
    EXPECT_FALSE(Item(20)->Open.Get());
    EXPECT_TRUE(Item(23)->Open.Get());
    EXPECT_EQ(Item(20)->Name.Get(), "scenario.20.title");
    EXPECT_EQ(Item(20)->Lock.Get().ToString(), "scenario:list/20_lock.png");
    EXPECT_EQ(Item(20)->Unlock.Get().ToString(), "scenario:list/20_unlock.png");
}

TEST_F(ScenarioListTest, TheListIsRebuiltWhenTheCharacterChangesAndKeptWhenItStays) {
    view().SetUp(CharacterType::Nurse);
    // Holding the first item keeps it alive. A rebuilt item therefore cannot land on the same
    // address, and the comparison at the end is meaningful.
    const auto first = Item(20);
    view().SetUp(CharacterType::Nurse);
    EXPECT_EQ(Item(20), first) << "the same character keeps its items";
    view().SetUp(CharacterType::Idol);
    EXPECT_EQ(Listed(), (std::vector<int>{21}));
    view().SetUp(CharacterType::Nurse);
    EXPECT_NE(Item(20), first) << "back from another character it is built anew";
}

TEST_F(ScenarioListTest, SevenStarsOpenAStoryOfPriceSevenButNotOneOfPriceEight) {
    // The stars add up to 3 + 2 + 2 = 7, exactly the price of story 20 and one short of story 23.
    SetProgress(3, {{0, {true, true, true}}, {1, {true, true, false}}, {2, {true, true, false}}});
    ASSERT_EQ(ProfileContext::TotalStars(), 7);
    view().SetUp(CharacterType::Nurse);

    list().Test(Item(20));
    ASSERT_EQ(PopupMessages(), (std::vector<std::string>{"Unlock this story?"}));
    Confirm();
    EXPECT_TRUE(Item(20)->Open.Get());
    EXPECT_TRUE(Owned(20));
    EXPECT_EQ(ProfileContext::TotalStars(), 7) << "stars are a threshold, not spent";
    EXPECT_TRUE(PopupMessages().empty()) << "no second popup";

    // The question comes up even with too few stars. The comparison, 7 against 8, happens on
    // confirming and brings up the second message.
    list().Test(Item(23));
    Confirm();
    EXPECT_EQ(PopupMessages(), (std::vector<std::string>{"Not enough stars"}));
    EXPECT_FALSE(Item(23)->Open.Get());
    EXPECT_FALSE(Owned(23));

    // Opened once only, however often it is confirmed.
    list().Test(Item(20));
    Confirm();
    const auto owned = player().ScenarioSave().Scenarios.value();
    // Owned() would also be true for a story saved twice, so the entries are counted here.
    EXPECT_EQ(std::count_if(owned.begin(), owned.end(), [](const auto& s) { return s.ID == 20; }),
              1);
}

TEST_F(ScenarioListTest, TheQuestionNamesThePriceSpendsAndCancellingLeavesTheStoryLocked) {
    // Four stages with 3 stars give 12, just the price of story 21. It stays locked because of the
    // cancelling and not for lack of stars.
    SetProgress(3, {{0, {true, true, true}},
                    {1, {true, true, true}},
                    {2, {true, true, true}},
                    {3, {true, true, true}}});
    view().SetUp(CharacterType::Idol);
    const auto before = clicks();
    // Goes through the command by its name with the item as argument, unlike the direct calls to
    // Test above. This is also where the click is counted.
    list().FindCommand("Test")->Invoke(engine::ContextPtr(Item(21)));
    EXPECT_EQ(clicks(), before + 1);
    const auto popup = PopupRequests().back();
    // The {0} in the locale text is replaced by the price of the story.
    EXPECT_EQ(popup->Confirm.Get(), "Unlock with 12 stars");
    EXPECT_EQ(popup->PopupSummitType.Get(), PopupSummitType::Type_2);
    popup->OnCloseWindow();
    Frames(12);
    EXPECT_FALSE(Item(21)->Open.Get());
    EXPECT_FALSE(Owned(21));
}

TEST_F(ScenarioListTest, AnOpenStoryPlaysOverTheLobbyAndALockedOneDoesNot) {
    player().AddScenarios(20);
    view().SetUp(CharacterType::Nurse);
    // No story in the table has the id 0, so an unchanged 0 shows that the locked story was not
    // entered.
    player().ScenarioID = 0;
    Item(23)->OnScenario();
    EXPECT_EQ(player().ScenarioID, 0);
    // Read after the locked attempt, so the one expected click belongs to the open story.
    const auto before = clicks();
    Item(20)->OnScenario();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(player().ScenarioID, 20);
    EXPECT_FALSE(lobby().gameObject().activeSelf()) << "the lobby is switched off under it";
}

}  // namespace
