// The attendance, story and test panels of the game's own lobby scene, as a development start
// opens it: the content's templates hold the parts the views reach for.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "game/content/scene_provider.h"
#include "game/lobby/contexts/top_interface_context.h"
#include "game/lobby/lobby_master_view.h"
#include "game/play/register_game_components.h"
#include "game/rewards/attendance_view.h"
#include "game/save/player_manager.h"
#include "game/scenario/contexts/scenario_context.h"
#include "game/scenario/scenario_view.h"
#include "tests/game/game_content_runtime.h"
#include "tests/game/save/save_test_support.h"

using namespace Gravewick;

namespace {

// Brings up the shipped content in its own runtime and runs frames until the lobby has its
// context. The folder is declared before the runtime, so it is made first and destroyed last,
// after the runtime that saves into it.
struct ContentLobby {
    save_test::TempFolder folder;
    engine::Runtime rt;

    ContentLobby() {
        game_test::UseGameContent(rt, folder.path());
        // Pinned before the scene loads, so the attendance calendar sees noon on 1 March 2026
        // whatever the machine's date is.
        rt.clock().Pin(engine::Clock::TicksFromDate(2026, 3, 1, 12), 0);
        rt.scenes().LoadScene("Lobby");
        // Waits at most 120 frames, 4 seconds of game time, and then gives up without an error.
        // Each test therefore asserts the context itself before using it.
        for (int i = 0; i < 120 && !(lobby() && lobby()->LobbyMasterContext); ++i)
            Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Frame(1.0 / 30);
    }
    LobbyMasterView* lobby() { return LobbyMasterView::TryInstance(); }
    engine::GameObject* Find(const std::string& path) {
        const engine::Scene* scene = rt.scenes().GetSceneByName("Lobby");
        return scene ? scene->FindByPath("LobbyMaster/" + path) : nullptr;
    }
};

TEST(LobbyPanelsContent, TheFirstLobbyStampsTheFirstOfSevenSlotsAndMailsItsReward) {
    ContentLobby lobby;
    ASSERT_TRUE(lobby.lobby() && lobby.lobby()->LobbyMasterContext);
    // 70 frames of 1/30 s are about 2.3 s; by then the picture on the stamped slot is expected at
    // scale 1.
    lobby.Frames(70);
    auto* view = lobby.Find("Attendance")->GetComponent<AttendanceView>();
    ASSERT_NE(view, nullptr);
    const auto slots = view->child();
    ASSERT_EQ(slots.size(), 7u) << "one slot per day of the shipped calendar";
    for (size_t day = 0; day < slots.size(); ++day) {
        ASSERT_GE(slots[day]->childCount(), 2u);
        // Child 1 is what marks a slot as stamped, and it may be active on day 0 alone. The
        // assertion above keeps the index valid.
        EXPECT_EQ(slots[day]->child(1).activeSelf(), day == 0) << day;
    }
    engine::GameObject& picture = slots[0]->child(1).child(0);
    EXPECT_TRUE(picture.activeSelf());
    EXPECT_FLOAT_EQ(picture.transform().localScale().x, 1.0f);
    const auto mails = Save::PlayerManager::Instance().MailData().MailItems.value();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].Title, "mailReward.attendance");
}

TEST(LobbyPanelsContent, TheStoryPanelListsACharactersStoriesAndFiveTapsOpenTheTestWindow) {
    ContentLobby lobby;
    ASSERT_TRUE(lobby.lobby() && lobby.lobby()->LobbyMasterContext);
    auto* stories = lobby.Find("Scenario")->GetComponent<ScenarioView>();
    ASSERT_NE(stories, nullptr);
    stories->SetUp(CharacterType::Nurse);
    const auto& list = *lobby.lobby()->LobbyMasterContext->CharacterSelection.Get()->Scenario.Get();
    ASSERT_EQ(list.ScenarioItems.size(), 1u);
    EXPECT_EQ(list.ScenarioItems[0]->Name.Get(), "scenario.2.title");

    lobby.lobby()->TopInterface()->OnOption();
    lobby.Frames(1);
    auto* title = lobby.Find("Option/Card/Ribbon")->GetComponent<engine::Button>();
    ASSERT_NE(title, nullptr);
    for (int tap = 0; tap < 5; ++tap) {
        // Checked before each click, so the window must still be closed after 0, 1, 2, 3 and 4
        // taps, and the fifth alone may open it.
        EXPECT_FALSE(lobby.Find("Test")->activeSelf()) << tap;
        title->Click();
        // Three frames put 0.1 s between taps.
        lobby.Frames(3);
    }
    EXPECT_TRUE(lobby.Find("Test")->activeSelf());
}

}  // namespace
