/*
 * Checks the lobby map, the stage panel and the profile badge against the player's saved progress.
 * Tests set progress and the chosen stage through the fixture before they construct a context or
 * scene, because the opening page, stars and badge are taken from the player at that point. The
 * map tests drive WorldContext directly. The boat tests build a small lobby scene, act through the
 * WorldContext its LobbyMaster holds, and read the outcome from the WorldUI's boat while frames
 * are run by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "game/lobby/contexts/lobby_master_context.h"
#include "game/lobby/contexts/stage_information_context.h"
#include "game/lobby/contexts/world_context.h"
#include "game/lobby/ui_navigation.h"
#include "game/lobby/world_ui.h"
#include "tests/game/lobby/lobby_master_fixture.h"

using namespace Gravewick;

namespace {

using Gravewick::Contexts::Lobby::ProfileContext;
using Gravewick::Contexts::Lobby::StageInformationContext;
using Gravewick::Contexts::Lobby::WorldContext;

// Reduces the shown page to plain stage numbers, so one vector comparison covers the number of
// islands, their order and which of them are open.
class WorldContextTest : public lobby_test::LobbyMasterTest {
protected:
    std::vector<int> Stages(const WorldContext& w) {
        std::vector<int> out;
        for (const auto& island : w.IslandsItems)
            out.push_back(island->Stage);
        return out;
    }
    // Reads StageOpen at the moment of the call, so calling it again after a progress change shows
    // what has opened since.
    std::vector<int> Locked(const WorldContext& w) {
        std::vector<int> out;
        for (const auto& island : w.IslandsItems)
            if (!island->StageOpen.Get())
                out.push_back(island->Stage);
        return out;
    }
};

TEST_F(WorldContextTest, PagesOfTenWithButtonsOnlyWhereTheNextPageIsOpen) {
    SetProgress(12, {});
    // The arguments are the stage reached and the number of stages. With 12 and 25, stages 0 to 12
    // are open and the map covers stages 0 to 24 on three pages.
    WorldContext world(12, 25);
    EXPECT_EQ(world.StagePage.Get(), 0);
    EXPECT_EQ(Stages(world), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Page 1 starts at stage 10, which is within the reached stage 12, so the next page counts as
    // open.
    EXPECT_TRUE(world.NextButton.Get());
    EXPECT_FALSE(world.BackButton.Get());
    // The zigzag.
    EXPECT_EQ(world.IslandsItems[0]->Position.Get(), (engine::Vec3{200, 250, 0}));
    // Islands stand 300 apart starting at x 200, with y 250 at even places and 310 at odd ones.
    // Place 3 gives 200 + 3 * 300 = 1100 and y 310.
    EXPECT_EQ(world.IslandsItems[3]->Position.Get(), (engine::Vec3{1100, 310, 0}));
    // Stage numbers are zero-based while the shown numbers start at one, so stage 9 reads as 1 and
    // 10.
    EXPECT_EQ(world.IslandsItems[9]->MainStage.Get(), 1);
    EXPECT_EQ(world.IslandsItems[9]->SubStage.Get(), 10);

    std::vector<int> pages;
    auto c = world.OnStagePageChange.Connect([&](int p) { pages.push_back(p); });
    world.NextWorld();
    EXPECT_EQ(Stages(world), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(Locked(world), (std::vector<int>{13, 14, 15, 16, 17, 18, 19}));
    EXPECT_FALSE(world.NextButton.Get()) << "stage 20 is not open";
    EXPECT_TRUE(world.BackButton.Get());
    world.NextWorld();  // refused
    EXPECT_EQ(world.StagePage.Get(), 1);
    world.BackWorld();
    world.BackWorld();  // refused on page 0
    EXPECT_EQ(world.StagePage.Get(), 0);
    // Four turns were asked for and two were refused; a refused turn must not report a page
    // change.
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));

    // Everything open: page 2 is the short last page.
    SetProgress(24, {});
    WorldContext all(24, 25);
    all.NextWorld();
    all.NextWorld();
    EXPECT_EQ(Stages(all), (std::vector<int>{20, 21, 22, 23, 24}));
    EXPECT_FALSE(all.NextButton.Get());
}

TEST_F(WorldContextTest, ProgressMadeWhileTheMapShowsOpensItsIslandsAtOnce) {
    SetProgress(2, {});
    WorldContext world(2, 25);
    // The reached stage itself is open, so the locked ones begin at 3.
    ASSERT_EQ(Locked(world), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    ASSERT_FALSE(world.NextButton.Get());
    // The context was built with stage 2 and is not rebuilt here: the change has to arrive through
    // its link to the player, unlocking the existing islands and the next button together.
    player().SetStage(25);
    EXPECT_EQ(world.Stage.Get(), 25);
    EXPECT_TRUE(Locked(world).empty());
    EXPECT_TRUE(world.NextButton.Get());
    world.Detach();
    player().SetStage(5);
    EXPECT_EQ(world.Stage.Get(), 25) << "a detached map no longer follows the player";
}

TEST_F(WorldContextTest, ExactlyTenStagesHaveNoNextPage) {
    SetProgress(10, {});
    // Progress 10 would open a stage 10, but ten stages end at number 9. The button must respect
    // the stage count as well as the progress.
    WorldContext world(10, 10);
    EXPECT_FALSE(world.NextButton.Get());
    world.NextWorld();
    EXPECT_EQ(world.StagePage.Get(), 0);
}

TEST_F(WorldContextTest, OpensOnThePageOfTheStageLastStartedAndRowlessIslandsAreLocked) {
    // The chosen stage decides the opening page: 14 / 10 gives page 1, where stage 14 is the
    // island at index 4. Its two achieved missions out of three give two stars.
    Choose(14);
    SetProgress(20, {{14, {true, false, true}}});
    WorldContext world(20, 25);
    EXPECT_EQ(world.StagePage.Get(), 1);
    EXPECT_EQ(world.IslandsItems[4]->Star.Get(), 2);
    WorldContext beyond(30, 40);  // the table has 25 rows
    beyond.NextWorld();
    beyond.NextWorld();
    ASSERT_EQ(beyond.IslandsItems.size(), 10u);
    // Rows end at stage 24. Index 5 is stage 25 on page 2 or stage 35 on page 3, so it has no row
    // either way; the page still holds ten islands, with zero as the main stage number.
    EXPECT_EQ(beyond.IslandsItems[5]->MainStage.Get(), 0);
    EXPECT_FALSE(beyond.IslandsItems[5]->StageOpen.Get());
}

TEST_F(WorldContextTest, ALockedIslandShowsThePopupAndAnOpenOneIsClicked) {
    SetProgress(2, {});
    WorldContext world(2, 25);
    std::vector<int> clicked;
    auto c = world.OnStageClicked.Connect([&](int s) { clicked.push_back(s); });
    // Stage 5 is beyond the reached stage 2, so the command must end in the popup and leave the
    // clicked list untouched. The island itself travels as the command's argument.
    world.FindCommand("OnStageOpen")->Invoke(engine::ContextPtr(world.IslandsItems[5]));
    EXPECT_EQ(PopupMessages(), (std::vector<std::string>{"popup.stageFail"}));
    world.FindCommand("OnStageOpen")->Invoke(engine::ContextPtr(world.IslandsItems[2]));
    EXPECT_EQ(clicked, (std::vector<int>{2}));
}

// The map's boat, as the lobby scene holds it.
class WorldUITest : public lobby_test::LobbyMasterTest {
protected:
    // Set in the constructor so that it already holds when Open builds the scene.
    WorldUITest() { player().FirstLobby = true; }
    // Progress and the chosen stage must be set before this call, since the boat takes its first
    // place from them. The order of the boat's children matters too: tests read child 0 as the
    // sailing picture and child 1 as the arrived one. One frame is run before the map is handed
    // out.
    WorldUI& Open() {
        auto& root = Build(R"({"name":"Lobby","components":[
            {"type":"BindingHolder","name":"LobbyMaster"},
            {"type":"LobbyMasterView","contextHolder":"."}],
            "children":[
              {"name":"Boat","children":[{"name":"Sail"},{"name":"Arrived"}]},
              {"name":"Map","components":[{"type":"WorldUI","lobbyMaster":".","boat":"Boat"}]}]})");
        Frames(1);
        return *root.FindChild("Map")->GetComponent<WorldUI>();
    }
    engine::Vec3 BoatAt(WorldUI& ui) { return ui.boat->transform().localPosition(); }
    float Facing(WorldUI& ui) { return ui.boat->transform().localScale().x; }
    // Converts seconds to frames at 30 per second. Rounding keeps a product that lands just under
    // a whole number from losing a frame.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 30))); }
    WorldContext& World(WorldUI& ui) { return *ui.lobbyMaster->World(); }
};

TEST_F(WorldUITest, SailsRightAndLeftHalfASecondPerIsland) {
    SetProgress(12, {});
    Choose(2);
    WorldUI& ui = Open();
    EXPECT_EQ(ui.selectIndex, 2);
    // Island 2 is at x 200 + 2 * 300 = 800, and the boat waits 50 to its left.
    EXPECT_EQ(BoatAt(ui), (engine::Vec3{750, 250, 0}));

    World(ui).OnStageOpen(*World(ui).IslandsItems[7]);
    // Five islands from 2 to 7 at half a second each. The checks at 2.4 s and 2.6 s bracket the
    // arrival, which is what opens the stage panel.
    EXPECT_DOUBLE_EQ(ui.lastSailSeconds(), 2.5);
    EXPECT_EQ(Facing(ui), 1);
    EXPECT_TRUE(ui.boat->child(0).activeSelf()) << "sailing picture";
    Seconds(2.4);
    EXPECT_FALSE(PanelActive("StageInfomation"));
    Seconds(0.2);
    EXPECT_TRUE(PanelActive("StageInfomation"));
    EXPECT_EQ(BoatAt(ui), (engine::Vec3{2300 - 50, 310, 0}));
    EXPECT_TRUE(ui.boat->child(1).activeSelf()) << "arrived picture";
    // Closes the panel again; otherwise the next check for an open panel would pass on the one
    // left from this trip.
    UINavigation::Instance().Pop()->Hide();

    World(ui).OnStageOpen(*World(ui).IslandsItems[7]);  // the same island: at once
    EXPECT_DOUBLE_EQ(ui.lastSailSeconds(), 0);
    EXPECT_TRUE(PanelActive("StageInfomation"));
    UINavigation::Instance().Pop()->Hide();

    World(ui).OnStageOpen(*World(ui).IslandsItems[3]);
    EXPECT_DOUBLE_EQ(ui.lastSailSeconds(), 2.0);
    EXPECT_EQ(Facing(ui), -1) << "mirrored going left";
    Seconds(2.1);
    // Coming from the right, the boat stops 50 to the right of the island, so it does not cross
    // its target.
    EXPECT_EQ(BoatAt(ui), (engine::Vec3{1100 + 50, 310, 0}));
    EXPECT_TRUE(PanelActive("StageInfomation"));
}

TEST_F(WorldUITest, PagingPlacesTheBoatAtThePageEdgeItCameFrom) {
    SetProgress(12, {});
    WorldUI& ui = Open();
    // selectIndex holds a stage number, not a place on the page: it becomes 10 after the page turn
    // below.
    EXPECT_EQ(ui.selectIndex, 9) << "no stage started: the reached stage, at most 9";
    EXPECT_EQ(BoatAt(ui), (engine::Vec3{2900 - 50, 310, 0}));
    World(ui).NextWorld();
    EXPECT_EQ(ui.selectIndex, 10);
    EXPECT_EQ(BoatAt(ui), (engine::Vec3{150, 250, 0})) << "left of island 10";
    EXPECT_EQ(Facing(ui), 1);
    World(ui).BackWorld();
    EXPECT_EQ(ui.selectIndex, 9);
    EXPECT_EQ(BoatAt(ui), (engine::Vec3{2900 + 50, 310, 0})) << "right of island 9";
    EXPECT_EQ(Facing(ui), -1);
}

TEST_F(WorldUITest, BeyondAShortTableTheBoatWaitsAtTheLastIsland) {
    // The container is copied before it is shortened, so the one already handed out keeps its
    // rows.
    auto stages =
        std::make_shared<StageDataContainer>(*ModelManager::Instance().StageDataContainer());
    stages->ListItem.resize(8);
    ModelManager::Instance().SetStageDataContainer(stages);
    SetProgress(12, {});
    WorldUI& ui = Open();
    // Progress 12 is first held to 9 by the page and then to 7, the last of the eight rows.
    EXPECT_EQ(ui.selectIndex, 7);
    EXPECT_EQ(BoatAt(ui), (engine::Vec3{2300 - 50, 310, 0}));
    World(ui).OnStageOpen(*World(ui).IslandsItems[5]);
    EXPECT_DOUBLE_EQ(ui.lastSailSeconds(), 1.0) << "sails from there";
}

TEST_F(WorldUITest, AfterStageFourteenTheLobbyOpensOnPageOneAtIslandFourteen) {
    SetProgress(15, {});
    Choose(14);
    WorldUI& ui = Open();
    EXPECT_EQ(World(ui).StagePage.Get(), 1);
    EXPECT_EQ(ui.selectIndex, 14);
    // Stage 14 is place 4 on page 1: 200 + 4 * 300 = 1400, less 50, at the even height.
    EXPECT_EQ(BoatAt(ui), (engine::Vec3{1400 - 50, 250, 0}));
}

class StageInformationTest : public lobby_test::LobbyMasterTest {};

TEST_F(StageInformationTest, StarsClearFlagAndMissionLines) {
    SetProgress(5, {{2, {true, false, true}}});
    StageInformationContext info;
    ASSERT_TRUE(info.SetStage(1));
    // Stage 1 lies below the reached stage 5 but has no mission record, so it is not clear: the
    // flag does not follow from progress alone.
    EXPECT_EQ(info.Star.Get(), 0);
    EXPECT_FALSE(info.Clear.Get());
    ASSERT_EQ(info.Missions.size(), 3u);
    for (const auto& m : info.Missions)
        EXPECT_FALSE(m->Success.Get());
    EXPECT_EQ(info.Missions[1]->Mission.Get(), "칼 2자루 이하");

    // The same context is filled again, so values left from stage 1 would show up in the checks
    // below.
    ASSERT_TRUE(info.SetStage(2));
    EXPECT_EQ(info.MainStage.Get(), 1);
    EXPECT_EQ(info.SubStage.Get(), 3);
    EXPECT_EQ(info.Star.Get(), 2);
    EXPECT_TRUE(info.Clear.Get());
    std::vector<bool> success;
    for (const auto& m : info.Missions)
        success.push_back(m->Success.Get());
    EXPECT_EQ(success, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(info.Missions[0]->LockColor.Get(), (engine::Color{0.43f, 0.43f, 0.43f, 1.f}));
    EXPECT_EQ(info.Missions[0]->UnlockColor.Get(), (engine::Color{1, 1, 1, 1}));

    EXPECT_FALSE(info.SetStage(99)) << "no row: the panel keeps what it showed";
    EXPECT_EQ(info.Stage, 2);
}

TEST_F(StageInformationTest, PlaySpendsOneFishAndLoadsTheGameThenLacksFish) {
    SetProgress(20, {});
    // PlayerData is edited in a local copy and has to be stored back for the fish count to take
    // effect.
    auto p = player().PlayerData();
    p.Fish = 1;
    p.FishDrop = save_test::T0();
    player().SetPlayerData(p);
    StageInformationContext info;
    info.SetStage(14);
    info.FindCommand("OnPlayGame")->Invoke();
    EXPECT_EQ(player().Fish(), 0);
    ASSERT_NE(player().StageData(), nullptr);
    EXPECT_EQ(player().StageData()->ID, 14);
    EXPECT_TRUE(player().FirstGame);
    EXPECT_EQ(SceneAfterChange(), "Game");
    // The popup expected below needs a canvas to appear on, and the scene change took the lobby
    // away.
    Build(R"({"name":"Canvas","components":[{"type":"Canvas"}]})");  // the lobby's, again

    WorldContext world(20, 25);
    EXPECT_EQ(world.StagePage.Get(), 1) << "back in the lobby on the page of stage 14";
    // With no fish left, play is refused with a popup and the count stays at 0 instead of going
    // below it.
    info.OnPlayGame();
    EXPECT_EQ(PopupMessages(), (std::vector<std::string>{"물고기가 부족해요"}));
    EXPECT_EQ(player().Fish(), 0);
}

class ProfileTest : public lobby_test::LobbyMasterTest {};

TEST_F(ProfileTest, TotalStarsAndTheNewCharacterBadge) {
    SetProgress(5, {{0, {true, true, true}}, {2, {true, false, true}}});
    player().AddCharacter(1);
    ProfileContext profile;
    // Three stars from stage 0 and two from stage 2.
    EXPECT_EQ(profile.Star.Get(), 5);
    EXPECT_TRUE(profile.Alarm.Get()) << "a character gained since the selection was opened";
    profile.OnOpenCharacterSelection();
    EXPECT_FALSE(profile.Alarm.Get());
    // Opening the selection stores the number of owned characters. A later ProfileContext compares
    // against that saved number, which is why the badge stays off.
    EXPECT_EQ(player().ValuesSave().CharacterCount, ProfileContext::OwnedCharacters());
    ProfileContext next;
    EXPECT_FALSE(next.Alarm.Get()) << "stays off on the next lobby";
}

}  // namespace
